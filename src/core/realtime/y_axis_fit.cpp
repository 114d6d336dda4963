/*
 * Finds the Y axis for Fit. plottedRange collects the lowest and highest plotted values of the
 * shown channels over a span, and axisWindow turns a zoomed view into fractions of the full axis.
 * fitYAxis then tries each listed gain and offset until the values that axis shows through that
 * window hold the range. shownValues maps an axis and a window back to values, so the same window
 * applies to every axis tried.
 */
#include "core/realtime/y_axis_fit.h"

#include "core/common/channel_descriptors.h"
#include "core/common/value_format.h"
#include "core/realtime/graph_rules.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace quelm {

namespace {

// A window worked out from a zoomed graph's single-precision grid values may miss a value
// on its edge by this fraction of its span.
constexpr double kEdgeTolerance = 1.0e-6;

bool holds(ValueRange outer, ValueRange inner) {
    // The slack grows with the window's span: for a window from 0 to 100, a value up to 0.0001
    // past either edge still counts as held.
    const double slack = (outer.highest - outer.lowest) * kEdgeTolerance;
    return inner.lowest >= outer.lowest - slack && inner.highest <= outer.highest + slack;
}

} // namespace

AxisWindow axisWindow(double fullBottom, double fullTop, double shownBottom, double shownTop) {
    const double span = fullTop - fullBottom;
    // A zero span would divide by zero, so the full view {0, 1} is returned instead.
    if (!(span != 0.0)) {
        return {};
    }
    return {(shownBottom - fullBottom) / span, (shownTop - shownBottom) / span};
}

ValueRange shownValues(const YScale& scale, AxisWindow window) {
    const double gain = scale.yGain;
    const double bottom = scale.yOffset + kGridDivisions * window.bottom;
    return {gain * bottom, gain * (bottom + kGridDivisions * window.height)};
}

Result<YAxisIndices> fitYAxis(std::optional<ValueRange> values, AxisWindow window) {
    if (!values) {
        return Status::failure("No shown channel has a reading on screen.");
    }
    // Gain is the outer loop and offset the inner one, so the first listed gain that has any
    // fitting offset wins, together with its first fitting offset.
    for (std::size_t g = 0; g < kYGainTable.size(); ++g) {
        for (std::size_t o = 0; o < kYOffsetTable.size(); ++o) {
            const YScale scale{kYGainTable[g], kYOffsetTable[o]};
            if (holds(shownValues(scale, window), *values)) {
                return YAxisIndices{static_cast<int>(g), static_cast<int>(o)};
            }
        }
    }
    return Status::failure(
        "The values on screen, from " + fmt::printfValue("%.2f", values->lowest) + " to " +
        fmt::printfValue("%.2f", values->highest) + ", lie beyond every Y axis.");
}

std::optional<ValueRange> plottedRange(const std::function<float(Channel, int)>& storedAt,
                                       SampleSpan span, const GraphChannels& shown,
                                       const DisplayUnitState& units) {
    std::optional<ValueRange> range;
    for (const ChannelDescriptor& descriptor : kChannelDescriptors) {
        const Channel channel = descriptor.channel;
        if (!shown.shows(channel)) {
            continue;
        }
        for (int i = span.first; i <= span.last(); ++i) {
            const float stored = storedAt(channel, i);
            // Samples without a reading for the channel are skipped, so they neither start the
            // range nor widen it.
            if (!holdsReading(channel, stored)) {
                continue;
            }
            const double v =
                fmt::plottedValue(channel, stored, units.tempInF != 0, units.velocityFactor);
            if (!range) {
                range = ValueRange{v, v};
            } else {
                range->lowest = std::min(range->lowest, v);
                range->highest = std::max(range->highest, v);
            }
        }
    }
    return range;
}

} // namespace quelm
