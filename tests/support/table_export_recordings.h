#pragma once
// The recordings the CSV and JSON golden files in tests/data/table_export/ are made of,
// shared by the encoders' tests and quelm-cli's. Their times read as UTC
// (support/utc_time_zone.h).

#include "core/common/recording.h"

#include <limits>
#include <string>
#include <vector>

namespace quelm::test {

// The golden files' folder and each golden's name in it, by what it holds.
inline const std::string kTableExportGoldens = std::string(QUELM_TEST_DATA) + "/table_export/";

// In °C and m/s, every 2 seconds from 2026-12-06 23:59:58 UTC, so the date turns: every
// kind of missing reading (the no-data marker in each channel, NaN and infinities), the
// IR range's ends, values rounded at a half (22.25 to 22.3) and below zero, and each rung
// of the flow ladder, one value rounding onto the next.
inline Recording celsiusRecording() {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    Recording r;
    r.samples = {
        {21.5f, 24.79f, 1.237f, 12.34f, 0.5f},
        {kNoData, kIrOverRange, 3.0f, 123.4f, kNoData},
        {22.25f, kIrUnderRange, 0.0f, 1234.0f, 9.9996f},
        {nan, inf, -inf, nan, inf},
        {-0.04f, -3.18f, kNoData, kNoData, 0.0f},
    };
    r.units = {.tempInF = 0,
               .tempUnitText = "C",
               .velocityUnitIndex = MetresPerSecond,
               .velocityUnitText = "m/s",
               .velocityFactor = 1.0f};
    r.start = recordingStartAt(1796601598);
    r.sampleRate = 2;
    r.yAxis = {.yGain = 10, .yOffset = 0};
    return r;
}

// Two parts of one recording in °F and ft/min (whole from 1000 ft/min up), one second
// apart, the second going on where the first ends (2026-12-06 15:45:10 UTC and three
// seconds later).
inline std::vector<Recording> fahrenheitParts() {
    Recording first;
    first.samples = {{21.5f, 24.75f, 1.0f, 12.34f, 0.5f},
                     {kNoData, 25.0f, 0.25f, 3.5f, 0.099f},
                     {-17.5f, -20.0f, 10.5f, 1500.0f, 42.5f}};
    first.units = {.tempInF = 1,
                   .tempUnitText = "F",
                   .velocityUnitIndex = FeetPerMinute,
                   .velocityUnitText = "ft/min",
                   .velocityFactor = 196.87f};
    first.start = recordingStartAt(1796571910);
    first.sampleRate = 1;
    first.yAxis = {.yGain = 50, .yOffset = -5};
    Recording second = first;
    second.samples = {{22.0f, 26.0f, 2.0f, 24.68f, 1.0f}, {22.5f, kNoData, kNoData, 0.0f, 0.0f}};
    second.start = recordingStartAt(1796571910 + 3);
    return {first, second};
}

// A damaged or odd file: its velocity unit text holds a comma, quotes, a Latin-1 letter
// and a control character.
inline Recording oddUnitRecording() {
    Recording r = celsiusRecording();
    r.samples.resize(2);
    r.units.velocityUnitText = "m/s, \"odd\" \xB5\x01";
    return r;
}

} // namespace quelm::test
