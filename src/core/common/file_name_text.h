#pragma once
// File names as text without losing a byte. A POSIX file name is any bytes; text shown
// and edited is UTF-16. Valid UTF-8 becomes its characters; every byte that is not part
// of valid UTF-8 becomes the lone surrogate U+DC80 + (byte - 0x80), which no valid text
// contains, so the name turns back into exactly the bytes it came from.

#include <filesystem>
#include <string>
#include <string_view>

namespace quelm {

std::u16string decodeFileNameBytes(std::string_view bytes);

// The inverse of decodeFileNameBytes; other text is written as UTF-8, a lone surrogate
// outside the escapes as U+FFFD.
std::string encodeFileNameText(std::u16string_view text);

// UTF-16 text as UTF-8, a lone surrogate as U+FFFD: a Windows file name is UTF-16 that need
// not be valid.
std::string encodeUtf8(std::u16string_view text);

// A path as that text, on either system, and back: exactly the name it was.
std::u16string pathToText(const std::filesystem::path& path);
std::filesystem::path pathFromText(std::u16string_view text);

} // namespace quelm
