/*
 * Turns the program's "Description|pattern|" filter texts into Qt dialog filter strings and tests
 * file names against them. Both functions split the text on '|' into alternating descriptions and
 * patterns, then split each pattern on ';' into globs.
 */
#include "core/formats/file_filter.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace quelm {

namespace {

constexpr char kPairSeparator = '|';
constexpr char kGlobSeparator = ';';
constexpr const char* kEntrySeparator = ";;";

// Consecutive separators give empty parts, but a text ending in the separator gives no empty last
// part: "a|b|" splits into "a" and "b".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) {
        parts.push_back(part);
    }
    return parts;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() &&
           std::equal(tail.begin(), tail.end(),
                      text.end() - static_cast<std::ptrdiff_t>(tail.size()), [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

} // namespace

std::string dialogFilter(const std::string& pairs) {
    const std::vector<std::string> parts = split(pairs, kPairSeparator);
    std::string filter;
    // A description left without a pattern is dropped. For kDataFileLoadFilter the parts are
    // "DataLogger Files (*.RavDat)", "*.RavDat", "*.CH4" and "*.CH4", which gives "DataLogger
    // Files (*.RavDat);;*.CH4".
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string& description = parts[i];
        std::string globs;
        for (const std::string& glob : split(parts[i + 1], kGlobSeparator)) {
            globs += (globs.empty() ? "" : " ") + glob;
        }
        if (!filter.empty()) {
            filter += kEntrySeparator;
        }
        filter += description.find(globs) != std::string::npos ? description
                                                               : description + " (" + globs + ")";
    }
    return filter;
}

bool matchesFilter(const std::string& pairs, std::string_view fileName) {
    const std::vector<std::string> parts = split(pairs, kPairSeparator);
    for (std::size_t i = 1; i < parts.size(); i += 2) {
        for (const std::string& glob : split(parts[i], kGlobSeparator)) {
            // Only globs that begin with '*' take part; "*" alone leaves an empty tail and matches
            // every name.
            if (glob.starts_with('*') &&
                endsWithIgnoringCase(fileName, std::string_view(glob).substr(1))) {
                return true;
            }
        }
    }
    return false;
}

} // namespace quelm
