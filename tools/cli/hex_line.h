#pragma once
// Receive events written as text: hexadecimal byte pairs, spaces between them optional.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::cli {

// The bytes of one line; nullopt when the line is not hexadecimal pairs.
std::optional<std::vector<std::uint8_t>> parseHexLine(std::string_view line);

// "AA 61 64 ...", the form parseHexLine reads back.
std::string formatHexLine(std::span<const std::uint8_t> bytes);

} // namespace quelm::cli
