#pragma once
// Recordings as a data file holds them, for the tests.

#include "core/common/recording.h"

#include <functional>

namespace quelm::test {

// A recording of `count` samples whose every channel holds value(sample, channel),
// started 2026-12-12 10:20:30 local time, in "C" and "m/s" on gain 10 and offset 0.
inline Recording makeRecording(int count, const std::function<float(int, Channel)>& value,
                               std::int32_t sampleRate = 1) {
    Recording r;
    r.samples.resize(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s) {
        for (std::size_t c = 0; c < kChannelCount; ++c) {
            r.samples[static_cast<std::size_t>(s)][c] = value(s, static_cast<Channel>(c));
        }
    }
    r.start = recordingStartOfParts({2026, 12, 12, 10, 20, 30});
    r.sampleRate = sampleRate;
    r.units.tempUnitText = "C";
    r.units.velocityUnitText = "m/s";
    r.yAxis = {.yGain = 10, .yOffset = 0};
    return r;
}

inline Recording constantRecording(int count, float value) {
    return makeRecording(count, [value](int, Channel) { return value; });
}

} // namespace quelm::test
