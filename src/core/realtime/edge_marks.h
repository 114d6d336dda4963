#pragma once
// The marks at a plot's top and bottom edge that show where a curve leaves the plot: a small
// arrow in the curve's colour, pointing up where readings lie above the plot and down where
// they lie below. Both graphs collect them here and draw them alike (qt/realtime/
// edge_marks_draw.h).
//
// The plot's width is cut into slots of kEdgeMarkSlotWidth pixels from its left edge; a
// channel has a mark in a slot when one of its readings in that slot's columns lies beyond
// the edge, or its line between two neighbouring readings beyond the edge crosses the slot.
// The marks of several channels in one slot stand in a column, the first channel at the
// edge. A slot's marks depend only on the samples in and around its columns, so a graph that
// adds samples at its right end changes only the slots from its last sample on. Samples
// without a reading leave no mark: they are not values beyond the plot.

#include "core/common/channels.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quelm {

inline constexpr int kEdgeMarkSlotWidth = 12;
// An arrow is 2 x kEdgeMarkHalfWidth + 1 pixels wide and kEdgeMarkHeight high; arrows in a
// column are kEdgeMarkRowPitch apart.
inline constexpr int kEdgeMarkHalfWidth = 4;
inline constexpr int kEdgeMarkHeight = 5;
inline constexpr int kEdgeMarkRowPitch = 6;

enum class PlotEdge : std::uint8_t { Top, Bottom };
inline constexpr std::size_t kPlotEdgeCount = 2;

struct EdgeMark {
    Channel channel = AirT;
    PlotEdge edge = PlotEdge::Top;
    // The arrow's middle column, from the plot's left edge.
    int x = 0;
    // 0 at the edge, 1 one pitch inside it, ...
    int row = 0;

    bool operator==(const EdgeMark&) const = default;
};

// The columns the marks of the slots from column `from` to column `to` (0 or more) may
// touch: from half an arrow left of the first slot (the plot's last slot may be cut short,
// and its arrow moves left) to the end of the last.
struct EdgeMarkColumns {
    int left = 0;
    int right = 0; // one past the last
};
constexpr EdgeMarkColumns edgeMarkColumns(int from, int to) {
    return {from - from % kEdgeMarkSlotWidth - kEdgeMarkHalfWidth,
            to - to % kEdgeMarkSlotWidth + kEdgeMarkSlotWidth};
}

class EdgeMarks {
public:
    // No mark, for a plot `width` pixels wide. The tables keep their room.
    void reset(int width);
    // A reading of `channel` at column x (from the plot's left edge) lies beyond `edge`.
    // Columns outside the plot (0 to width) are left out.
    void note(Channel channel, PlotEdge edge, double x);
    // The curve runs beyond `edge` from column fromX to column toX (two neighbouring readings
    // beyond it): every slot between them is marked, so a run of samples further apart than a
    // slot leaves no gap in its row of arrows.
    void noteRun(Channel channel, PlotEdge edge, double fromX, double toX);
    // The marks noted since the reset, slot by slot from the left, top edge first.
    std::span<const EdgeMark> marks();

private:
    int width_ = 0;
    bool built_ = true;
    // Per edge and slot, a bit per channel.
    std::array<std::vector<std::uint8_t>, kPlotEdgeCount> slots_;
    std::vector<EdgeMark> marks_;
};

// The edge a reading drawn at pixel row `row` lies beyond, for a plot whose rows run from
// `top` to `bottom`; nothing when it lies on them or the sample holds no reading.
constexpr std::optional<PlotEdge> beyondEdge(int row, int top, int bottom, bool reading) {
    if (!reading || (row >= top && row <= bottom)) {
        return std::nullopt;
    }
    return row < top ? PlotEdge::Top : PlotEdge::Bottom;
}

// One curve followed sample by sample from the left: notes each reading beyond an edge, and
// the run between two neighbouring readings beyond the same edge.
class EdgeMarkCurve {
public:
    EdgeMarkCurve(EdgeMarks& marks, Channel channel) : marks_(marks), channel_(channel) {}
    // The next sample, at column x: the edge its reading lies beyond, or nothing when it lies
    // inside the plot or holds no reading (which breaks a run).
    void next(double x, std::optional<PlotEdge> beyond);

private:
    EdgeMarks& marks_;
    Channel channel_;
    std::optional<PlotEdge> previous_;
    double previousX_ = 0.0;
};

} // namespace quelm
