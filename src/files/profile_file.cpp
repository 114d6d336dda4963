/*
 * Reads and writes single values in an INI-style file of [Section] headers and key=value lines.
 * Section and key names match without regard to ASCII case. Each read loads the whole file again,
 * so there is no cached state between calls. A write rebuilds every line and replaces the file
 * through a temporary one beside it. The line ending follows the platform, and lines are read back
 * with a trailing carriage return dropped.
 */
#include "files/profile_file.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace quelm {

namespace {

#ifdef _WIN32
constexpr const char* kNewLine = "\r\n";
#else
constexpr const char* kNewLine = "\n";
#endif

std::string_view trim(std::string_view s) {
    // Only spaces, tabs, carriage returns and line feeds count as blanks; other whitespace is
    // kept.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    // A missing or unreadable file reads as no lines. Lookups then give their fallback, and a
    // write starts an empty file.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// "[Name]" gives Name.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '[') {
        return std::nullopt;
    }
    // Anything after the first ']' is ignored: "[ Port ] extra" gives "Port", and "[]" gives an
    // empty name.
    const auto close = line.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> keyLine(std::string_view line) {
    // The split is at the first '=', so "a=b=c" has key "a" and value "b=c".
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    return KeyLine{trim(line.substr(0, eq)), trim(line.substr(eq + 1))};
}

std::optional<std::string> findValue(const std::vector<std::string>& lines,
                                     std::string_view section, std::string_view key) {
    bool inSection = false;
    for (const auto& line : lines) {
        if (const auto name = sectionName(line)) {
            // A header turns the search on or off. A section name that appears twice is searched
            // in both places, and the first matching key wins.
            inSection = equalNoCase(*name, section);
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (const auto kv = keyLine(line); kv && equalNoCase(kv->key, key)) {
            std::string_view value = kv->value;
            // A value in matching double quotes reads without them.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            return std::string(value);
        }
    }
    return std::nullopt;
}

// A value must stay on its own line.
std::string oneLine(std::string_view value) {
    // Line breaks are turned into spaces so the value cannot start a new key or section when read
    // back.
    std::string s(value);
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return s;
}

} // namespace

int ProfileFile::readInt(std::string_view section, std::string_view key, int fallback) const {
    const auto value = findValue(readLines(path_), section, key);
    if (!value) {
        return fallback;
    }
    std::string_view s = *value;
    bool negative = false;
    // A sign with no digits after it reads as 0, as does a value that does not begin with a digit.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    long long magnitude = 0;
    for (char c : s) {
        // Reading stops at the first non-digit: "12abc" gives 12.
        if (c < '0' || c > '9') {
            break;
        }
        // The magnitude is capped at INT_MAX + 1, so a long run of digits cannot overflow and
        // "-2147483648" still fits.
        magnitude =
            std::min<long long>(magnitude * 10 + (c - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    // A larger number is clamped to the int range: "99999999999" gives INT_MAX.
    return static_cast<int>(std::clamp<long long>(signedValue, INT_MIN, INT_MAX));
}

std::string ProfileFile::readText(std::string_view section, std::string_view key,
                                  std::string_view fallback) const {
    const auto value = findValue(readLines(path_), section, key);
    std::string text = value ? *value : std::string(fallback);
    if (text.size() > kMaxTextLength) {
        // A value, found or fallback, is cut to kMaxTextLength characters.
        text.resize(kMaxTextLength);
    }
    return text;
}

bool ProfileFile::writeText(std::string_view section, std::string_view key,
                            std::string_view value) {
    std::vector<std::string> lines = readLines(path_);
    const std::string entry = std::string(key) + "=" + oneLine(value);

    bool inSection = false;
    bool written = false;
    std::optional<std::size_t> sectionEnd; // one past the last line of the wanted section
    // The loop stops at the first matching key in the wanted section, and only that line is
    // replaced.
    for (std::size_t i = 0; i < lines.size() && !written; ++i) {
        if (const auto name = sectionName(lines[i])) {
            inSection = equalNoCase(*name, section);
            if (inSection) {
                // Each header of the wanted section starts its end just below the header, so an
                // empty section still gets the new entry right under it.
                sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (const auto kv = keyLine(lines[i]); kv && equalNoCase(kv->key, key)) {
            lines[i] = entry;
            written = true;
        } else if (!trim(lines[i]).empty()) {
            // Blank lines do not move the end, so a new key goes after the section's last entry,
            // before any blank lines that separate it from the next.
            sectionEnd = i + 1;
        }
    }
    if (!written) {
        if (sectionEnd) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), entry);
        } else {
            // With no such section anywhere, the header and entry are added at the end of the
            // file.
            lines.push_back("[" + std::string(section) + "]");
            lines.push_back(entry);
        }
    }

    // Write beside the file and rename over it, so a failed write keeps the old file whole.
    std::filesystem::path temp = path_;
    // The temporary file has a fixed name: the target's name followed by ".tmp".
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const auto& line : lines) {
            out << line << kNewLine;
        }
        out.flush();
        // The stream state, checked after the flush, covers every line written, so a failure
        // anywhere removes the temporary and reports false.
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    // On failure the temporary is removed and the old file stays as it was.
    std::filesystem::rename(temp, path_, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace quelm
