#pragma once
// Saved records for the logger tests.

#include "core/common/logger_record.h"

#include <functional>

namespace quelm::test {

// A record of `count` samples whose every channel holds value(sample, channel).
inline LoggerRecord makeRecord(int count, const std::function<float(int, Channel)>& value,
                               std::int32_t sampleRate = 1) {
    LoggerRecord r;
    r.sampleCount = count;
    for (int s = 0; s < count; ++s) {
        for (std::size_t c = 0; c < kChannelCount; ++c) {
            r.samples[static_cast<std::size_t>(s)][c] = value(s, static_cast<Channel>(c));
        }
    }
    r.startParts = {2026, 12, 12, 10, 20, 30};
    r.sampleRate = sampleRate;
    r.tempUnitText = "C";
    r.velocityUnitText = "m/s";
    r.yGain = 10;
    r.yOffset = 0;
    return r;
}

inline LoggerRecord constantRecord(int count, float value) {
    return makeRecord(count, [value](int, Channel) { return value; });
}

} // namespace quelm::test
