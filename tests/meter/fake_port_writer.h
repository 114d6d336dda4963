#pragma once
// Records what the meter panel writes; can refuse writes like a closed port.

#include "core/meter/port_writer.h"

#include <string>
#include <vector>

namespace quelm {

class FakePortWriter : public PortWriter {
public:
    Status writePacket(const CommandPacket& packet) override {
        if (!refusal.empty()) {
            return Status::failure(refusal);
        }
        written.emplace_back(packet.begin(), packet.end());
        return Status::success();
    }

    std::vector<std::vector<std::uint8_t>> written;
    std::string refusal; // non-empty: every write fails with this text
};

} // namespace quelm
