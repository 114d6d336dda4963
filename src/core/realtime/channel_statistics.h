#pragma once
// The statistics of a stretch of a recording, as the statistics window of both graphs and
// quelm-cli info --stats show them: per channel the lowest, mean and highest reading and
// their standard deviation, in the unit the recording is shown in, with the number of
// readings and of samples without one; and the stretch's samples and time span.
//
// The standard deviation is the sample standard deviation, the sum of squared deviations
// from the mean divided by n - 1: a stretch is a sample of the air, not the whole of it. A
// single reading therefore has none.

#include "core/common/channels.h"
#include "core/common/display_units.h"
#include "core/common/recording.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace quelm {

class LiveSampleStore;

// Samples first to first + count - 1 of a recording; no sample when count is 0.
struct SampleSpan {
    int first = 0;
    int count = 0;

    int last() const { return first + count - 1; }
    bool empty() const { return count <= 0; }
    bool operator==(const SampleSpan&) const = default;
};

struct ChannelStatistics {
    // Samples that hold a reading (holdsReading) and those that do not; only the readings
    // count toward the figures.
    int readings = 0;
    int withoutReading = 0;
    // Valid when readings > 0.
    double minimum = 0.0;
    double mean = 0.0;
    double maximum = 0.0;
    // The sample standard deviation; none with fewer than two readings.
    std::optional<double> standardDeviation;

    bool operator==(const ChannelStatistics&) const = default;
};

// A stored value in the unit the recording shows its channel in: a temperature in Celsius
// or Fahrenheit, the velocity times the velocity factor, a flow as stored. Not rounded or cut
// to the meter's resolution, so the figures are as exact as the readings.
double shownValue(Channel channel, float stored, const DisplayUnitState& units);

// The one computation of the figures: the stored values of one channel over a stretch.
ChannelStatistics channelStatistics(Channel channel, std::span<const float> stored,
                                    const DisplayUnitState& units);

struct StretchStatistics {
    SampleSpan span;
    // When the first and the last sample of the stretch were taken, and the seconds between
    // them; all 0 for an empty stretch.
    CalendarTime firstTime = 0;
    CalendarTime lastTime = 0;
    std::int64_t seconds = 0;
    DisplayUnitState units;
    std::array<ChannelStatistics, kChannelCount> channels{};
};

// The statistics of samples `span` (held to the recording's samples) of a saved recording
// and of the live store's recording, shown in `units`.
StretchStatistics stretchStatistics(const Recording& recording, SampleSpan span);
StretchStatistics stretchStatistics(const LiveSampleStore& store, const DisplayUnitState& units,
                                    SampleSpan span);

// The samples of a recording taken from `from` to `to`, both included; either end open when
// not given. Empty when none was.
SampleSpan samplesBetween(const Recording& recording, std::optional<CalendarTime> from,
                          std::optional<CalendarTime> to);

} // namespace quelm
