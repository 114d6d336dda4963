#pragma once
// A small INI ("profile") file: [Section] lines and key=value lines.
// Every call opens, reads or rewrites, and closes the file; nothing is cached.

#include <filesystem>
#include <string>
#include <string_view>

namespace quelm {

class ProfileFile {
public:
    // Longest text a read returns.
    static constexpr std::size_t kMaxTextLength = 259;

    explicit ProfileFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }

    // The default when the key is absent; otherwise the value's leading decimal integer (0 if
    // none).
    int readInt(std::string_view section, std::string_view key, int fallback) const;

    // The default when the key is absent; a present empty value reads as "".
    // At most kMaxTextLength characters.
    std::string readText(std::string_view section, std::string_view key,
                         std::string_view fallback) const;

    // Creates the file, the section and the key as needed. False when the file cannot be written.
    bool writeText(std::string_view section, std::string_view key, std::string_view value);

private:
    std::filesystem::path path_;
};

} // namespace quelm
