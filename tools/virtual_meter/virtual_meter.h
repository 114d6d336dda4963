#pragma once
// A virtual meter on a byte line: it reads the computer's commands and, while
// it is on and has heard a start command or a keep-alive within the last three
// seconds, sends one frame per period. Switched off with its Power key, it
// hears nothing but that key, which switches it on again. Time comes in as milliseconds of a
// steady clock; nothing here waits or reads a clock.

#include "virtual_meter/command_stream.h"
#include "virtual_meter/meter_model.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quelm::vmeter {

class VirtualMeter {
public:
    static constexpr int kDefaultPeriodMs = 1000;
    // The meter keeps sending this long after the computer last spoke.
    static constexpr std::int64_t kListenWindowMs = 3000;

    explicit VirtualMeter(int periodMs = kDefaultPeriodMs, std::uint32_t seed = 1,
                          Drift drift = Drift::Wander);

    // Bytes from the computer; returns the commands they completed.
    std::vector<MeterCommand> receive(std::span<const std::uint8_t> bytes, std::int64_t nowMs);

    bool sending(std::int64_t nowMs) const;
    // When the next frame is due; empty while the meter is not sending.
    std::optional<std::int64_t> nextFrameAt(std::int64_t nowMs) const;
    // The frame due at nowMs, if one is.
    std::optional<std::vector<std::uint8_t>> frameDue(std::int64_t nowMs);

    MeterModel& model() { return model_; }
    const MeterModel& model() const { return model_; }

private:
    int periodMs_;
    MeterModel model_;
    CommandStream commands_;
    std::optional<std::int64_t> heardAt_;
    std::int64_t nextFrameAt_ = 0;
};

} // namespace quelm::vmeter
