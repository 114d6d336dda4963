/*
 * Maps each indicator to its alarm flag and keeps each indicator's colour, blink phase and
 * timer-running state. paint chooses which timers run and greys the inactive indicators; tick
 * alternates the active ones between red and the background.
 */
#include "core/alarms/alarm_indicators.h"

namespace quelm {

bool alarmFlagOf(const AlarmFlags& flags, Indicator indicator) {
    switch (indicator) {
    case Indicator::AirTHigh:
        return flags.airTHigh;
    case Indicator::AirTLow:
        return flags.airTLow;
    case Indicator::IrTHigh:
        return flags.irTHigh;
    case Indicator::IrTLow:
        return flags.irTLow;
    case Indicator::AirVHigh:
        return flags.airVHigh;
    case Indicator::AirVLow:
        return flags.airVLow;
    }
    // Reached only for a value outside the six enumerators, such as an out-of-range cast.
    return false;
}

void AlarmIndicators::paint(const AlarmFlags& flags) {
    for (std::size_t i = 0; i < kIndicatorCount; ++i) {
        // Relies on the enumerator order matching indices 0 to 5.
        const bool on = alarmFlagOf(flags, static_cast<Indicator>(i));
        if (!on) {
            // An indicator whose flag is on keeps its current colour until its timer ticks.
            colours_[i] = kIndicatorOffColour;
        }
        timers_[i] = on;
    }
}

void AlarmIndicators::tick(Indicator indicator) {
    const std::size_t i = index(indicator);
    // paint never resets the phase, so a blink that restarts may begin on the dark half.
    colours_[i] = phaseOn_[i] ? kIndicatorRedColour : kPanelBackground;
    phaseOn_[i] = !phaseOn_[i];
}

} // namespace quelm
