#pragma once
// The alarms of the running program: after each frame, the six extreme texts
// in the shown units and the six alarm flags against the limits; the alarm
// panel is told the texts every frame and the flags only when they change.

#include "core/alarms/alarm_rules.h"
#include "core/meter/reading_sinks.h"

#include <functional>

namespace quelm {

// Where the alarms are shown: the alarm panel, or a test double.
class AlarmView {
public:
    virtual ~AlarmView() = default;
    virtual void showExtremes(const ExtremeTexts& texts) = 0;
    virtual void alarmFlagsChanged(const AlarmFlags& flags) = 0;
};

class AlarmMonitor final : public AlarmSink {
public:
    using LimitSource = std::function<AlarmLimits()>;

    // The limits are read at every frame, so a changed limit counts at once.
    explicit AlarmMonitor(LimitSource limits) : limits_(std::move(limits)) {}

    void setView(AlarmView* view) { view_ = view; }

    // AlarmSink
    void readingArrived(const ChannelValues& channels, const DisplayUnitState& units,
                        const RunningExtremes& extremes) override;
    void clearAlarms() override;

    const AlarmFlags& flags() const { return flags_; }
    const ExtremeTexts& extremeTexts() const { return extremeTexts_; }

private:
    LimitSource limits_;
    AlarmView* view_ = nullptr;
    AlarmFlags flags_;
    ExtremeTexts extremeTexts_;
};

} // namespace quelm
