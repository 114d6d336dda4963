/*
 * Parses an INI text into lines kept verbatim, looks keys up, sets them in place and serialises
 * the lines with the file's own line ending. loadProfile and saveProfile move a ProfileText
 * between disk and memory, and saving goes through replaceFileContents. ProfileFile chains these
 * calls: it loads the whole file at every read, and at every write it loads, sets and saves.
 * profileInt and profileText turn a found value, or its absence, into the result.
 */
#include "core/settings/profile_file.h"

#include "core/common/file_error_text.h"
#include "core/storage/atomic_file.h"
#include "core/storage/regular_file_read.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <limits>
#include <optional>
#include <vector>

namespace quelm {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// A value in matching double quotes reads without them.
bool isQuoted(std::string_view value) {
    // The value "x", quotes included, reads as x; a lone double quote has size 1 and stays as it
    // is.
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// "[Name]" gives Name.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '[') {
        return std::nullopt;
    }
    // The first ']' closes the name and any text after it is ignored, so "[ Com ] x" gives "Com".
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
    // The split is at the first '=', so "a = b=c" gives the key "a" and the value "b=c".
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    return KeyLine{trim(line.substr(0, eq)), trim(line.substr(eq + 1))};
}

// A value must stay on its own line, and read back as it is: blanks around it, or quotes
// around it, would be lost without a pair of quotes around the whole.
std::string storedValue(std::string_view value) {
    std::string s(value);
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    // A value that starts with a space, such as " x", is stored as " x" inside quotes; a value
    // that already is "y" with its quotes becomes ""y"", and find removes one pair, giving "y"
    // back.
    if (!s.empty() && (isSpace(s.front()) || isSpace(s.back()) || isQuoted(s))) {
        return '"' + s + '"';
    }
    return s;
}

std::string_view lineEndingOf(std::string_view bytes) {
    const auto lf = bytes.find('\n');
    if (lf == std::string_view::npos) {
        return kNewProfileLineEnding;
    }
    // Only the first line break decides: a CR right before it means CR LF for the whole file.
    return lf > 0 && bytes[lf - 1] == '\r' ? "\r\n" : "\n";
}

Status unreadable(const std::filesystem::path& path, const std::string& cause) {
    return Status::failure("Could not read \"" + pathText(path) + "\": " + cause + ".");
}

} // namespace

int profileInt(const std::optional<std::string>& value, int fallback) {
    if (!value) {
        return fallback;
    }
    std::string_view s = *value;
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The magnitude is capped at INT_MAX + 1, so it never overflows and the most negative int is
    // still reached. Digits stop at the first non-digit, so "-12abc" gives -12, "abc" or "" gives
    // 0, and "99999999999" gives INT_MAX.
    long long magnitude = 0;
    for (char c : s) {
        if (c < '0' || c > '9') {
            break;
        }
        magnitude =
            std::min<long long>(magnitude * 10 + (c - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<long long>(signedValue, INT_MIN, INT_MAX));
}

std::string profileText(const std::optional<std::string>& value, std::string_view fallback) {
    std::string text = value ? *value : std::string(fallback);
    // The cut counts chars, that is bytes, so a 300-byte value comes back as its first 259 bytes.
    if (text.size() > kMaxProfileTextLength) {
        text.resize(kMaxProfileTextLength);
    }
    return text;
}

ProfileText::ProfileText() : newLine_(kNewProfileLineEnding) {}

ProfileText ProfileText::parse(std::string_view bytes) {
    ProfileText text;
    text.newLine_ = std::string(lineEndingOf(bytes));
    while (!bytes.empty()) {
        // A last line without a line break is still kept, and a final line break adds no empty
        // line: "a\nb" and "a\nb\n" both give two lines.
        const auto lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        text.lines_.emplace_back(line);
    }
    return text;
}

std::optional<std::string> ProfileText::find(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (const auto& line : lines_) {
        // Each section header switches the search on or off. A section written twice is therefore
        // searched in both parts and the first matching key wins, and lines before any header are
        // never searched.
        if (const auto name = sectionName(line)) {
            inSection = equalNoCase(*name, section);
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (const auto kv = keyLine(line); kv && equalNoCase(kv->key, key)) {
            std::string_view value = kv->value;
            if (isQuoted(value)) {
                value = value.substr(1, value.size() - 2);
            }
            return std::string(value);
        }
    }
    return std::nullopt;
}

void ProfileText::set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string entry = std::string(key) + "=" + storedValue(value);
    bool inSection = false;
    std::optional<std::size_t> sectionEnd; // one past the last line of the wanted section
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = sectionName(lines_[i])) {
            inSection = equalNoCase(*name, section);
            if (inSection) {
                // When the section appears more than once, a new key goes into its last
                // occurrence.
                sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (const auto kv = keyLine(lines_[i]); kv && equalNoCase(kv->key, key)) {
            lines_[i] = entry;
            return;
        }
        // Blank lines do not move the end, so a new key lands after the section's last real line
        // and before the blank line that separates it from the next section: "[A]", "x=1", "",
        // "[B]" gets "y=2" as its third line.
        if (!trim(lines_[i]).empty()) {
            sectionEnd = i + 1;
        }
    }
    if (sectionEnd) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), entry);
    } else {
        // A missing section is appended with no blank line before it.
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(entry);
    }
}

std::string ProfileText::bytes() const {
    std::size_t size = 0;
    for (const auto& line : lines_) {
        size += line.size() + newLine_.size();
    }
    std::string out;
    out.reserve(size);
    // Every line, the last one included, gets the line ending, so a file that lacked a final break
    // gains one at its first save.
    for (const auto& line : lines_) {
        out += line;
        out += newLine_;
    }
    return out;
}

ProfileLoad loadProfile(const std::filesystem::path& path) {
    ProfileLoad load;
    // However large: the settings file is read once per start.
    const FileRead file = readRegularFile(path, std::numeric_limits<std::uintmax_t>::max());
    if (file.ok()) {
        load.text = ProfileText::parse(file.bytes);
    } else if (file.status.is(FailureKind::NotRegularFile)) {
        load.status = unreadable(path, file.status.reason());
    } else if (!file.status.is(FailureKind::NotFound)) { // no file yet: the defaults, silently
        load.status = unreadable(path, fileErrorCause(file.error));
    }
    return load;
}

Status saveProfile(const std::filesystem::path& path, const ProfileText& text) {
    return replaceFileContents(path, text.bytes());
}

int ProfileFile::readInt(std::string_view section, std::string_view key, int fallback) const {
    // Loads the whole file at every call; an unreadable file gives empty text, and therefore the
    // fallback.
    return profileInt(loadProfile(path_).text.find(section, key), fallback);
}

std::string ProfileFile::readText(std::string_view section, std::string_view key,
                                  std::string_view fallback) const {
    return profileText(loadProfile(path_).text.find(section, key), fallback);
}

Status ProfileFile::writeText(std::string_view section, std::string_view key,
                              std::string_view value) {
    ProfileLoad load = loadProfile(path_);
    // Stops before set, because saving now would replace the unreadable file with one holding only
    // this key.
    if (!load.status.ok()) {
        return Status::failure(load.status.reason() + " It was left as it is.");
    }
    load.text.set(section, key, value);
    return saveProfile(path_, load.text);
}

} // namespace quelm
