#include "core/realtime/edge_marks.h"

#include <algorithm>
#include <cmath>

namespace quelm {

static_assert(kChannelCount <= 8, "a slot keeps one bit per channel");
static_assert(2 * kEdgeMarkHalfWidth + 1 < kEdgeMarkSlotWidth, "neighbouring arrows stay apart");

void EdgeMarks::reset(int width) {
    width_ = std::max(width, 0);
    const auto slotCount = static_cast<std::size_t>(width_ / kEdgeMarkSlotWidth + 1);
    for (auto& slots : slots_) {
        slots.assign(slotCount, 0);
    }
    marks_.clear();
    built_ = true;
}

void EdgeMarks::note(Channel channel, PlotEdge edge, double x) {
    noteRun(channel, edge, x, x);
}

void EdgeMarks::noteRun(Channel channel, PlotEdge edge, double fromX, double toX) {
    const double from = std::max(std::min(fromX, toX), 0.0);
    const double to = std::min(std::max(fromX, toX), static_cast<double>(width_));
    if (!(from <= to)) {
        return; // outside the plot, or not a number
    }
    // The last column (a frame's line in the "Graph" window) counts as the one before it.
    const int lastColumn = std::max(width_ - 1, 0);
    const int first = std::min(static_cast<int>(from), lastColumn) / kEdgeMarkSlotWidth;
    const int last = std::min(static_cast<int>(to), lastColumn) / kEdgeMarkSlotWidth;
    const auto bit = static_cast<std::uint8_t>(1u << channel);
    auto& slots = slots_[static_cast<std::size_t>(edge)];
    for (int slot = first; slot <= last; ++slot) {
        auto& bits = slots[static_cast<std::size_t>(slot)];
        if ((bits & bit) == 0) {
            bits = static_cast<std::uint8_t>(bits | bit);
            built_ = false;
        }
    }
}

std::span<const EdgeMark> EdgeMarks::marks() {
    if (built_) {
        return marks_;
    }
    marks_.clear();
    for (std::size_t e = 0; e < kPlotEdgeCount; ++e) {
        const auto& slots = slots_[e];
        for (std::size_t s = 0; s < slots.size(); ++s) {
            if (slots[s] == 0) {
                continue;
            }
            // The slot's middle; where the plot cuts the last slot short, as far left as
            // keeps the arrow whole and off the plot's last column (a frame's line), but
            // never left of the slot.
            const int start = static_cast<int>(s) * kEdgeMarkSlotWidth;
            const int x = std::max(
                start, std::min(start + kEdgeMarkSlotWidth / 2, width_ - kEdgeMarkHalfWidth - 1));
            int row = 0;
            for (std::size_t c = 0; c < kChannelCount; ++c) {
                if ((slots[s] >> c) & 1u) {
                    marks_.push_back({static_cast<Channel>(c), static_cast<PlotEdge>(e), x, row++});
                }
            }
        }
    }
    built_ = true;
    return marks_;
}

void EdgeMarkCurve::next(double x, std::optional<PlotEdge> beyond) {
    if (beyond) {
        if (previous_ == beyond) {
            marks_.noteRun(channel_, *beyond, previousX_, x);
        } else {
            marks_.note(channel_, *beyond, x);
        }
    }
    previous_ = beyond;
    previousX_ = x;
}

} // namespace quelm
