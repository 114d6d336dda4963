/*
 * Computes per-channel statistics over a stretch of samples, from a saved Recording or from the
 * live store. The requested span is first clipped to the samples that exist, and the stretch's
 * times come from the start and the sample period. Each channel's values then go through
 * channelStatistics, which converts them to the shown unit and computes mean and variance in a
 * single pass. samplesBetween turns a time window into a span by the sample rate.
 */
#include "core/realtime/channel_statistics.h"

#include "core/common/channel_descriptors.h"
#include "core/common/value_format.h"
#include "core/realtime/live_sample_store.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace quelm {

namespace {

// The span held to samples 0 to sampleCount - 1.
SampleSpan heldTo(SampleSpan span, int sampleCount) {
    // Clips both ends: over 10 samples, {-2, 5} keeps samples 0 to 2, {8, 5} keeps 8 and 9, and a
    // span wholly outside gives the empty span.
    const int first = std::max(span.first, 0);
    const int last = std::min(span.last(), sampleCount - 1);
    return last < first ? SampleSpan{} : SampleSpan{first, last - first + 1};
}

StretchStatistics timesOf(SampleSpan span, CalendarTime start, SamplePeriod period,
                          const DisplayUnitState& units) {
    StretchStatistics result;
    result.span = span;
    result.units = units;
    // An empty stretch keeps its times and seconds at 0 and never asks sampleTime for a sample.
    if (!span.empty()) {
        result.firstTime = sampleTime(start, period, span.first);
        result.lastTime = sampleTime(start, period, span.last());
        result.seconds = result.lastTime - result.firstTime;
    }
    return result;
}

} // namespace

double shownValue(Channel channel, float stored, const DisplayUnitState& units) {
    switch (describe(channel).quantity) {
    case Quantity::Temperature:
        return fmt::shownTemperature(stored, units.tempInF != 0);
    case Quantity::Velocity:
        return stored * units.velocityFactor;
    case Quantity::Flow:
        // Flow has no unit factor applied here; it falls through to the stored value.
        break;
    }
    return stored;
}

ChannelStatistics channelStatistics(Channel channel, std::span<const float> stored,
                                    const DisplayUnitState& units) {
    ChannelStatistics s;
    // Welford's running mean and sum of squared deviations: no loss of precision when the
    // readings lie far from zero and close together (a flow of 870 CFM that wavers by 0.1).
    double sumOfSquares = 0.0;
    for (const float value : stored) {
        if (!holdsReading(channel, value)) {
            ++s.withoutReading;
            continue;
        }
        const double v = shownValue(channel, value, units);
        // The first reading seeds both extremes, so the 0 defaults never take part in min or max.
        if (s.readings == 0) {
            s.minimum = s.maximum = v;
        } else {
            s.minimum = std::min(s.minimum, v);
            s.maximum = std::max(s.maximum, v);
        }
        ++s.readings;
        // Readings 2 then 4: after 2 the mean is 2 and the sum 0; then delta is 2, the mean
        // becomes 3 and the sum gains 2 x 1, giving a deviation of sqrt(2 / 1).
        const double delta = v - s.mean;
        s.mean += delta / s.readings;
        sumOfSquares += delta * (v - s.mean);
    }
    if (s.readings >= 2) {
        s.standardDeviation = std::sqrt(sumOfSquares / (s.readings - 1));
    }
    return s;
}

StretchStatistics stretchStatistics(const Recording& recording, SampleSpan span) {
    const SampleSpan held = heldTo(span, recording.sampleCount());
    StretchStatistics result =
        timesOf(held, recording.start.seconds, SamplePeriod{recording.sampleRate}, recording.units);
    // One buffer serves every channel, since the saved recording keeps samples row by row and a
    // channel's values have to be gathered into one column.
    std::vector<float> column(static_cast<std::size_t>(held.count));
    for (std::size_t c = 0; c < kChannelCount; ++c) {
        for (int i = 0; i < held.count; ++i) {
            column[static_cast<std::size_t>(i)] =
                recording.samples[static_cast<std::size_t>(held.first + i)][c];
        }
        result.channels[c] = channelStatistics(static_cast<Channel>(c), column, recording.units);
    }
    return result;
}

StretchStatistics stretchStatistics(const LiveSampleStore& store, const DisplayUnitState& units,
                                    SampleSpan span) {
    const SampleSpan held = heldTo(span, store.sampleCount());
    StretchStatistics result = timesOf(held, store.startTime(), store.samplePeriod(), units);
    for (std::size_t c = 0; c < kChannelCount; ++c) {
        const auto channel = static_cast<Channel>(c);
        // The live store's committed values are already one span per channel, so a subspan over
        // the held span needs no copy.
        const std::span<const float> values = store.committed(channel).subspan(
            static_cast<std::size_t>(held.first), static_cast<std::size_t>(held.count));
        result.channels[c] = channelStatistics(channel, values, units);
    }
    return result;
}

SampleSpan samplesBetween(const Recording& recording, std::optional<CalendarTime> from,
                          std::optional<CalendarTime> to) {
    const int count = recording.sampleCount();
    const CalendarTime start = recording.start.seconds;
    const std::int64_t rate = recording.sampleRate;
    if (rate <= 0) {
        // Every sample dates from the start.
        const bool inside = (!from || *from <= start) && (!to || start <= *to);
        return inside ? SampleSpan{0, count} : SampleSpan{};
    }
    std::int64_t first = 0;
    if (from && *from > start) {
        // The first sample at or after `from`, rounded up: with start 100 and rate 10, a `from` of
        // 115 gives (15 + 9) / 10 = 2, the sample at 120.
        first = (*from - start + rate - 1) / rate;
    }
    std::int64_t last = count - 1;
    if (to) {
        // The last sample at or before `to`, rounded down and held to the last sample: a `to` of
        // 137 gives 3, the sample at 130. A `to` before the start gives -1, which makes the span
        // empty.
        last = *to < start ? -1 : std::min(last, (*to - start) / rate);
    }
    if (last < first) {
        return {};
    }
    return {static_cast<int>(first), static_cast<int>(last - first + 1)};
}

} // namespace quelm
