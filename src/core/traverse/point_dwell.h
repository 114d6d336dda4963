#pragma once
// One point's dwell: the meter's readings from the moment the probe is in place until the
// dwell is over. Time comes in from a steady clock, so the dwell neither waits nor reads a
// clock itself.

#include "core/common/channels.h"
#include "core/common/local_time.h"
#include "core/traverse/traverse_result.h"

#include <chrono>
#include <optional>
#include <vector>

namespace quelm {

class PointDwell {
public:
    using Clock = std::chrono::steady_clock;

    PointDwell(std::chrono::seconds length, Clock::time_point now);

    // A reading of the meter at calendar time `when`: its velocity and air temperature
    // are kept while the dwell runs. Returns whether it was kept: a reading without a
    // velocity or an air temperature (a frame with nothing valid there) is counted as missed
    // instead.
    bool add(const ChannelValues& channels, CalendarTime when, Clock::time_point now);

    bool finished(Clock::time_point now) const { return now >= end_; }
    // Whole seconds left, rounded up, as a countdown shows them; 0 once finished.
    int secondsLeft(Clock::time_point now) const;

    const std::vector<TraverseReading>& readings() const { return readings_; }
    int missed() const { return missed_; }
    // The readings summed up so far; nothing before the first.
    std::optional<PointSummary> summary() const { return summarizePoint(readings_); }

private:
    Clock::time_point end_;
    std::vector<TraverseReading> readings_;
    int missed_ = 0;
};

} // namespace quelm
