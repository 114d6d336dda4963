#pragma once
// A small INI ("profile") file: [Section] lines and key=value lines.
// ProfileText is the parsed text, kept line by line so that a write changes only
// its own line; ProfileFile reads or rewrites the file at every call.

#include "core/common/status.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelm {

// How a new file ends its lines: as the system's own text files do.
#ifdef _WIN32
inline constexpr const char* kNewProfileLineEnding = "\r\n";
#else
inline constexpr const char* kNewProfileLineEnding = "\n";
#endif

// Longest text a read returns.
inline constexpr std::size_t kMaxProfileTextLength = 259;

// The value's leading decimal integer (0 if none, saturated to int); the fallback when absent.
int profileInt(const std::optional<std::string>& value, int fallback);
// The value cut to kMaxProfileTextLength; the fallback when absent (a present empty value
// stays empty).
std::string profileText(const std::optional<std::string>& value, std::string_view fallback);

class ProfileText {
public:
    ProfileText();
    // Any bytes are accepted: lines that are neither a section nor a key are kept as they are.
    static ProfileText parse(std::string_view bytes);

    // Section and key names ignore case; a value in double quotes reads without them.
    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    // Replaces the key's value, or adds the key at the end of its section, or the section
    // at the end. A line break in the value becomes a space; a value with blanks or a pair
    // of double quotes around it is written inside quotes, so that it reads back as it is.
    void set(std::string_view section, std::string_view key, std::string_view value);

    // The file's bytes, every line ended as the parsed text's first line was (CR LF or LF;
    // the platform's own for a new file).
    std::string bytes() const;

private:
    std::vector<std::string> lines_;
    std::string newLine_;
};

// A whole profile file as read: an absent file reads as empty; a file that exists but
// cannot be read gives a failure naming the file and the cause.
struct ProfileLoad {
    ProfileText text;
    Status status = Status::success();
};
ProfileLoad loadProfile(const std::filesystem::path& path);

// Writes `text` as the whole file, replacing it in one step (see atomic_file.h).
Status saveProfile(const std::filesystem::path& path, const ProfileText& text);

class ProfileFile {
public:
    static constexpr std::size_t kMaxTextLength = kMaxProfileTextLength;

    explicit ProfileFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }

    // The default when the key is absent or the file unreadable; otherwise the value's
    // leading decimal integer (0 if none).
    int readInt(std::string_view section, std::string_view key, int fallback) const;

    // The default when the key is absent; a present empty value reads as "".
    // At most kMaxTextLength characters.
    std::string readText(std::string_view section, std::string_view key,
                         std::string_view fallback) const;

    // Creates the file, the section and the key as needed. A file that exists but cannot be
    // read is never written over.
    Status writeText(std::string_view section, std::string_view key, std::string_view value);

private:
    std::filesystem::path path_;
};

} // namespace quelm
