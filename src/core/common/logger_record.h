#pragma once
// One saved recording as the data file delivers it: what the "Graph" window
// lists, draws, reads out and prints.

#include "core/common/channels.h"
#include "core/common/local_time.h"

#include <array>
#include <cstdint>
#include <string>

namespace quelm {

struct LoggerRecord {
    // Samples a record holds at most.
    static constexpr int kMaxSamples = 6000;

    std::int32_t sampleCount = 0;
    // Per sample, AirT, IRT, AirV, CFM, CMM as stored: Celsius, m/s, CFM, CMM.
    std::array<ChannelValues, kMaxSamples> samples{};
    StartTimeParts startParts;
    // Time of sample 0, whole seconds since 1970; built from startParts.
    std::int64_t startTime = 0;
    // Seconds between two samples.
    std::int32_t sampleRate = 0;
    std::uint8_t tempInF = 0;
    // How the meter showed velocity when the record was made (10: no unit seen).
    std::uint8_t velocityUnitIndex = 10;
    float velocityFactor = 1.0f;
    std::string tempUnitText;
    std::string velocityUnitText;
    // The Y axis the recording was saved with, as values (not list positions).
    std::int32_t yGain = 0;
    std::int32_t yOffset = 0;
};

} // namespace quelm
