// The virtual meter as the program's simulated meter.
#include "core/meter/simulated_meter.h"

#include "virtual_meter/pty_meter_server.h"

namespace quelm {

namespace {

// Each call is forwarded to the server it owns.
class PtySimulatedMeter final : public SimulatedMeter {
public:
    const std::string& devicePath() const override { return server.devicePath(); }
    void placeProbe(std::optional<ProbeSpot> spot) override { server.placeProbe(spot); }

    vmeter::PtyMeterServer server;
};

} // namespace

Result<std::unique_ptr<SimulatedMeter>> startSimulatedMeter() {
    auto meter = std::make_unique<PtySimulatedMeter>();
    // On failure only the failure is returned, and the meter with its unstarted server is
    // destroyed on leaving.
    if (Status started = meter->server.start(); !started) {
        return started.failure();
    }
    return std::unique_ptr<SimulatedMeter>(std::move(meter));
}

} // namespace quelm
