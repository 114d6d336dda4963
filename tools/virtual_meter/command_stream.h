#pragma once
// Splits the bytes the computer sends into commands: single keep-alive bytes and
// eleven-byte command packets, which may arrive in any chunking. Anything that
// is neither is skipped, as the meter would.

#include "core/meter/command_packet.h"
#include "core/meter/meter_keys.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::vmeter {

struct MeterCommand {
    enum class Kind { KeepAlive, Packet };
    Kind kind;
    KeyCommand packet{}; // bytes 3 to 5 of a packet

    bool isStart() const {
        return kind == Kind::Packet && packet.command == kStartCommand &&
               packet.first == kStartParameter;
    }
};

class CommandStream {
public:
    std::vector<MeterCommand> feed(std::span<const std::uint8_t> bytes);

private:
    void take(std::uint8_t byte, std::vector<MeterCommand>& out);

    CommandPacket partial_{};
    std::size_t have_ = 0; // bytes of a packet collected so far
};

} // namespace quelm::vmeter
