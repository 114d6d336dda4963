/*
 * Converts a reading to the shown units and compares each channel with its high and low limits.
 */
#include "core/alarms/alarm_rules.h"

#include "core/common/value_format.h"

namespace quelm {

AlarmFlags evaluateAlarms(const ChannelValues& slot, const DisplayUnitState& units,
                          const AlarmLimits& limits) {
    // A nonzero tempInF means the temperatures are shown in Fahrenheit.
    const bool inF = units.tempInF != 0;
    const float airT = fmt::shownTemperature(slot[AirT], inF);
    const float irT = fmt::shownTemperature(slot[IrT], inF);
    const float airV = slot[AirV] * units.velocityFactor;
    AlarmFlags a;
    a.airTHigh = airT > limits.airTHigh;
    a.irTHigh = irT > limits.irTHigh;
    a.airVHigh = airV > limits.airVHigh;
    // A temperature at or below kLowestTemperature never raises a low alarm.
    a.airTLow = airT < limits.airTLow && airT > kLowestTemperature;
    a.irTLow = irT < limits.irTLow && irT > kLowestTemperature;
    // A negative velocity never raises the low alarm, but zero can.
    a.airVLow = airV < limits.airVLow && airV >= 0.0f;
    return a;
}

} // namespace quelm
