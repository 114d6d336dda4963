#pragma once
// The program's --simulate: a meter served on a device of this machine, so that
// everything from the port on runs exactly as with a real one. The definition
// of startSimulatedMeter comes from the library the program chooses to link
// (the virtual meter's adapter), so no code of the program depends on it.

#include "core/common/status.h"

#include <memory>
#include <string>

namespace quelm {

class SimulatedMeter {
public:
    virtual ~SimulatedMeter() = default;
    // The device to open, as any serial device. It serves until destroyed.
    virtual const std::string& devicePath() const = 0;
};

Result<std::unique_ptr<SimulatedMeter>> startSimulatedMeter();

} // namespace quelm
