#pragma once
// "Fit": the Y axis, from the gains and offsets the Y Axis dialog lists, that shows the
// shown channels' samples on screen whole.
//
// Of the axes that hold every value (a value on the top or the bottom line is held), the one
// with the smallest gain wins: its range is the smallest. Among the offsets of that gain, the
// first in the dialog's list (0, 2, 5, -2, -5) wins, so the bottom line stays at 0 whenever
// that holds the values. A zoomed graph shows a part of the axis, the same part whatever
// the axis: its fit is the axis whose part on screen holds the values.

#include "core/common/channels.h"
#include "core/common/display_units.h"
#include "core/common/status.h"
#include "core/realtime/channel_statistics.h"
#include "core/realtime/graph_channels.h"
#include "core/realtime/y_scale.h"

#include <functional>
#include <optional>

namespace quelm {

// The lowest and the highest value to show.
struct ValueRange {
    double lowest = 0.0;
    double highest = 0.0;

    bool operator==(const ValueRange&) const = default;
};

// The part of the axis on screen, as fractions of the full view's ten divisions: where the
// plot's bottom lies above the bottom line and how much of the full height the plot shows.
// The full view is {0, 1}.
struct AxisWindow {
    double bottom = 0.0;
    double height = 1.0;

    bool operator==(const AxisWindow&) const = default;
};

// The window a graph shows, from its full view's bottom and top grid values and those on
// screen. The full view when the full view has no height (a damaged file's gain of 0).
AxisWindow axisWindow(double fullBottom, double fullTop, double shownBottom, double shownTop);

// The values an axis shows through a window: from gain x (offset + 10 x bottom) to gain x
// (offset + 10 x (bottom + height)).
ValueRange shownValues(const YScale& scale, AxisWindow window);

// The list positions of the axis that fits `values`. A failure says why there is none: no
// reading on screen, or values beyond every axis.
Result<YAxisIndices> fitYAxis(std::optional<ValueRange> values, AxisWindow window);

// The lowest and highest plotted value of the readings of the channels `shown` draws, over
// samples `span`; `storedAt(channel, i)` gives the stored value of sample i. Nothing when none
// of them holds a reading.
std::optional<ValueRange> plottedRange(const std::function<float(Channel, int)>& storedAt,
                                       SampleSpan span, const GraphChannels& shown,
                                       const DisplayUnitState& units);

} // namespace quelm
