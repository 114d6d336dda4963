#pragma once
// The six alarm limits as numbers in the shown units, the six alarm flags, and
// the rule that compares a reading with the limits.

#include "core/common/channels.h"
#include "core/meter/meter_reading.h"

namespace quelm {

// Alarm limits in the units the meter shows.
struct AlarmLimits {
    float airTHigh = 140.0f;
    float irTHigh = 940.0f;
    float airVHigh = 5900.0f;
    float airTLow = 0.0f;
    float irTLow = 0.0f;
    float airVLow = 0.0f;
};

struct AlarmFlags {
    bool airTHigh = false;
    bool irTHigh = false;
    bool airVHigh = false;
    bool airTLow = false;
    bool irTLow = false;
    bool airVLow = false;

    bool operator==(const AlarmFlags&) const = default;
};

// Alarm flags of one reading against the six limits, in the shown units.
AlarmFlags evaluateAlarms(const ChannelValues& slot, const DisplayUnitState& units,
                          const AlarmLimits& limits);

} // namespace quelm
