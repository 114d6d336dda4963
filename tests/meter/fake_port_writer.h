#pragma once
// Records what the meter panel writes; can refuse writes like a closed port.

#include "meter/port_writer.h"

#include <vector>

namespace quelm {

class FakePortWriter : public PortWriter {
public:
    std::string writePacket(const CommandPacket& packet) override {
        if (!refusal.empty()) {
            return refusal;
        }
        written.emplace_back(packet.begin(), packet.end());
        return {};
    }

    std::vector<std::vector<std::uint8_t>> written;
    std::string refusal; // non-empty: every write fails with this text
};

} // namespace quelm
