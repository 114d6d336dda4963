#pragma once
// Where the meter panel's keys send their command packets: the meter link in
// the program, a recording double in tests.

#include "core/common/status.h"
#include "core/meter/command_packet.h"

namespace quelm {

class PortWriter {
public:
    virtual ~PortWriter() = default;
    // Sends the packet to the meter; a failure carries the reason the user
    // reads (e.g. the port is not open).
    virtual Status writePacket(const CommandPacket& packet) = 0;
};

} // namespace quelm
