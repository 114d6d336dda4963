/*
 * Converts between file-name bytes and UTF-16 text. decodeFileNameBytes turns each valid UTF-8
 * sequence into one or two UTF-16 units and each other byte into an escape unit. toUtf8 turns the
 * text back, writing an escape unit as its byte only when asked, which encodeFileNameText does and
 * encodeUtf8 does not. pathToText and pathFromText use these on POSIX and copy the UTF-16 units on
 * Windows.
 */
#include "core/common/file_name_text.h"

#include <cstdint>

namespace quelm {

namespace {

// Only bytes 0x80 to 0xFF are ever escaped, because every byte below 0x80 is a valid sequence by
// itself. Example: the byte 0xFF becomes U+DCFF.
constexpr char16_t kEscapeBase = 0xDC00; // an escaped byte b is kEscapeBase + b, b >= 0x80
constexpr char16_t kEscapeFirst = 0xDC80;
constexpr char16_t kEscapeLast = 0xDCFF;
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of `bytes` and its code point;
// 0 when the first byte does not start one.
std::size_t validSequence(std::string_view bytes, char32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07u;
        smallest = kFirstSupplementary;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the name is invalid, so only its lead byte is escaped.
    if (bytes.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (!isContinuation(c)) {
            return 0;
        }
        value = (value << 6) | (c & 0x3Fu);
    }
    // Overlong forms, encoded surrogates and values past Unicode are not valid UTF-8.
    if (value < smallest || value > kLastCodePoint ||
        (value >= kSurrogateFirst && value <= kSurrogateLast)) {
        // Rejecting encoded surrogates keeps the round trip exact. Without it, the bytes ED B2 80
        // would decode to U+DC80, the same unit as the single byte 0x80, and would encode back as
        // that one byte.
        return 0;
    }
    codePoint = value;
    return length;
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < kFirstSupplementary) {
        out += static_cast<char16_t>(c);
        return;
    }
    c -= kFirstSupplementary;
    // Example: U+1F600 minus 0x10000 is 0xF600. Its top ten bits, 0x3D, and its low ten bits,
    // 0x200, give the pair D83D DE00.
    out += static_cast<char16_t>(kSurrogateFirst + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FFu));
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3Fu));
    } else if (c < kFirstSupplementary) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3Fu));
        out += static_cast<char>(0x80 | (c & 0x3Fu));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3Fu));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3Fu));
        out += static_cast<char>(0x80 | (c & 0x3Fu));
    }
}

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// UTF-16 as UTF-8, a lone surrogate as U+FFFD unless it is a byte's escape to be kept.
std::string toUtf8(std::u16string_view text, bool escapedBytes) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Tested before pairing, so an escape unit is written as its byte. With escapedBytes false
        // it falls through and, as a lone low surrogate, becomes U+FFFD.
        if (escapedBytes && c >= kEscapeFirst && c <= kEscapeLast) {
            bytes += static_cast<char>(c - kEscapeBase);
        } else if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // Rebuilds the code point from the pair, the inverse of appendUtf16.
            const char32_t high = c - 0xD800u;
            const char32_t low = text[i + 1] - 0xDC00u;
            appendUtf8(bytes, kFirstSupplementary + ((high << 10) | low));
            ++i;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            appendUtf8(bytes, kReplacement);
        } else {
            appendUtf8(bytes, c);
        }
    }
    return bytes;
}

} // namespace

std::u16string decodeFileNameBytes(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t c = 0;
        if (const std::size_t length = validSequence(bytes, c)) {
            appendUtf16(text, c);
            bytes.remove_prefix(length);
        } else {
            // Each invalid byte advances the walk by one, so the bytes after it are tried as a new
            // sequence.
            text += static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[0]));
            bytes.remove_prefix(1);
        }
    }
    return text;
}

std::string encodeFileNameText(std::u16string_view text) {
    return toUtf8(text, true);
}

std::string encodeUtf8(std::u16string_view text) {
    return toUtf8(text, false);
}

std::u16string pathToText(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::wstring& native = path.native();
    return std::u16string(native.begin(), native.end());
#else
    return decodeFileNameBytes(path.native());
#endif
}

std::filesystem::path pathFromText(std::u16string_view text) {
#ifdef _WIN32
    return std::filesystem::path(std::wstring(text.begin(), text.end()));
#else
    return std::filesystem::path(encodeFileNameText(text));
#endif
}

} // namespace quelm
