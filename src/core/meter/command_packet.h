#pragma once
// The eleven-byte command packet sent to the meter, and the one-byte keep-alive.

#include <array>
#include <cstdint>

namespace quelm {

using CommandPacket = std::array<std::uint8_t, 11>;

inline constexpr std::uint8_t kKeepAliveByte = 0x11;
inline constexpr std::uint8_t kStartCommand = 0x63;
inline constexpr std::uint8_t kStartParameter = 0x63;

// FF AA 55 cmd p1 p2 00 00 sumLo sumHi FF, the sum being the 16-bit sum of bytes 3 to 7.
CommandPacket buildCommandPacket(std::uint8_t command, std::uint8_t first, std::uint8_t second);

// FF AA 55 63 63 00 00 00 C6 00 FF, sent at every open of the port.
CommandPacket startCommandPacket();

} // namespace quelm
