#pragma once
// The program's --simulate: a meter served on a device of this machine, so that
// everything from the port on runs exactly as with a real one, and a traverse can be worked
// in a duct whose true flow is known. The definition of startSimulatedMeter comes from the
// library the program chooses to link (the virtual meter's adapter), so no code of the
// program depends on it.

#include "core/common/status.h"
#include "core/meter/probe_spot.h"

#include <memory>
#include <optional>
#include <string>

namespace quelm {

class SimulatedMeter {
public:
    virtual ~SimulatedMeter() = default;
    // The device to open, as any serial device. It serves until destroyed.
    virtual const std::string& devicePath() const = 0;
    // Puts the probe in a simulated duct, where the meter serves the velocity of the duct's
    // profile at the spot; nothing takes it out, back to the meter's usual readings. Safe
    // from any thread while the meter serves.
    virtual void placeProbe(std::optional<ProbeSpot> spot) = 0;
};

Result<std::unique_ptr<SimulatedMeter>> startSimulatedMeter();

} // namespace quelm
