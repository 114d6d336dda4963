/*
 * Turns each reading into extreme texts and alarm flags and keeps both. The view hears the flags
 * only when they differ from the last frame's, except after clearAlarms, which always tells it.
 */
#include "core/alarms/alarm_monitor.h"

#include "core/meter/frame_decoder.h"

namespace quelm {

void AlarmMonitor::readingArrived(const ChannelValues& channels, const DisplayUnitState& units,
                                  const RunningExtremes& extremes) {
    extremeTexts_ = formatExtremes(extremes, units);
    // Without a limit source, the default AlarmLimits are used.
    const AlarmFlags flags = evaluateAlarms(channels, units, limits_ ? limits_() : AlarmLimits{});
    // The flags are stored even when no view is set, so flags() stays current.
    const bool changed = !(flags == flags_);
    flags_ = flags;
    if (view_) {
        view_->showExtremes(extremeTexts_);
        if (changed) {
            view_->alarmFlagsChanged(flags_);
        }
    }
}

void AlarmMonitor::clearAlarms() {
    flags_ = AlarmFlags{};
    if (view_) {
        view_->alarmFlagsChanged(flags_);
    }
}

} // namespace quelm
