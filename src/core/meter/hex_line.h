#pragma once
// Receive events written as text: hexadecimal byte pairs, spaces between them optional.
// The traffic trace writes this form and `quelm-cli decode` reads it back.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelm {

// The bytes of one line; nullopt when the line is not hexadecimal pairs.
std::optional<std::vector<std::uint8_t>> parseHexLine(std::string_view line);

// "AA 61 64 ...", the form parseHexLine reads back.
std::string formatHexLine(std::span<const std::uint8_t> bytes);

} // namespace quelm
