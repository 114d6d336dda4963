#pragma once
// The meter's velocity units with their texts and factors from metres per
// second, and the flow arithmetic built on them. The decoder and the virtual
// meter both take them from here.

#include "core/meter/meter_reading.h"

#include <array>

namespace quelm {

struct VelocityUnitRow {
    const char* text;
    float factor; // multiplier from metres per second
};

// Indexed by VelocityUnit 0 to 4.
inline constexpr std::array<VelocityUnitRow, 5> kVelocityUnits{{
    {"m/s", 1.0f},
    {"ft/min", 196.87f},
    {"km/h", 3.6f},
    {"MPH", 2.24f},
    {"knots", 1.944f},
}};

// The factor of the unit that shows a velocity as the largest number.
inline constexpr float kLargestVelocityFactor = [] {
    float largest = 0.0f;
    for (const VelocityUnitRow& row : kVelocityUnits) {
        largest = row.factor > largest ? row.factor : largest;
    }
    return largest;
}();

// CFM = square feet x feet per minute; CMM = square metres x metres per minute.
inline constexpr float kFeetPerMinutePerMetrePerSecond = kVelocityUnits[FeetPerMinute].factor;
inline constexpr float kSecondsPerMinute = 60.0f;

} // namespace quelm
