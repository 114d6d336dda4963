/*
 * Builds the meter's command packets: fixed framing bytes around a command and two parameters,
 * then a 16-bit sum of bytes 3 to 7, low byte first.
 */
#include "core/meter/command_packet.h"

namespace quelm {

CommandPacket buildCommandPacket(std::uint8_t command, std::uint8_t first, std::uint8_t second) {
    CommandPacket p{0xFF, 0xAA, 0x55, command, first, second, 0x00, 0x00, 0x00, 0x00, 0xFF};
    unsigned sum = 0;
    for (std::size_t i = 3; i <= 7; ++i) {
        sum += p[i];
    }
    p[8] = static_cast<std::uint8_t>(sum & 0xFF);
    p[9] = static_cast<std::uint8_t>((sum >> 8) & 0xFF);
    return p;
}

CommandPacket startCommandPacket() {
    return buildCommandPacket(kStartCommand, kStartParameter, 0x00);
}

} // namespace quelm
