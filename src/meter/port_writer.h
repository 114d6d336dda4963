#pragma once
// Where the meter panel's keys send their command packets: the meter link in
// the program, a recording double in tests.

#include "meter/command_packet.h"

#include <string>

namespace quelm {

class PortWriter {
public:
    virtual ~PortWriter() = default;
    // Sends the packet to the meter. Returns an empty text when it was written,
    // else the reason it was not (e.g. the port is not open).
    virtual std::string writePacket(const CommandPacket& packet) = 0;
};

} // namespace quelm
