/*
 * Tracks the Graph window's drag-to-zoom, cursor line and scrolling. buttonDown anchors a drag in
 * the current depth's rectangle, dragTo reports the rubber frame to erase and redraw, and buttonUp
 * closes the rectangle. If zoomStepAllowed agrees, buttonUp then steps one level deeper.
 * moveCursor, buttonUp and firstVisible first rebuild the layout's levels from the current
 * rectangles before reading positions. reset and undoZoom return to the full view but keep the
 * rectangle table for reuse.
 */
#include "core/logger/logger_zoom.h"

#include "core/common/local_time.h"
#include "core/common/value_format.h"

#include <algorithm>

namespace quelm {

namespace {

// The band around the plot that a drag may leave without being cancelled.
constexpr int kCancelMarginLeft = 50;
constexpr int kCancelMarginRight = 50;
constexpr int kCancelMarginTop = 20;
constexpr int kCancelMarginBottom = 40;
// A zoom must leave more than this many value units in one Y division.
constexpr double kMinDivisionSpan = 0.1;

} // namespace

void LoggerZoom::reset() {
    fullView_ = true;
    // cursorFresh_ marks that no cursor line is drawn, so the next moveCursor erases none.
    cursorFresh_ = true;
    depth_ = 0;
    scrollOffset_ = 0;
    noDragMotion_ = true;
}

ZoomRect& LoggerZoom::rectAtDepth() {
    // The table grows on demand; rectangles of deeper levels left from earlier zooms stay in it.
    const auto level = static_cast<std::size_t>(depth_);
    if (rects_.size() <= level) {
        rects_.resize(level + 1);
    }
    return rects_[level];
}

void LoggerZoom::buttonDown(PlotPoint point, const LoggerPlotRect& plot) {
    // The start corner is clamped to the plot, so the rectangle never reaches outside it.
    const PlotPoint p = clampToPlot(point, plot);
    anchor_ = current_ = p;
    ZoomRect& r = rectAtDepth();
    r.x1 = static_cast<float>(p.x);
    r.y1 = static_cast<float>(p.y);
    dragging_ = true;
    noDragMotion_ = true;
}

std::optional<LoggerZoom::FrameChange> LoggerZoom::dragTo(PlotPoint point,
                                                          const LoggerPlotRect& plot) {
    if (!dragging_) {
        return std::nullopt;
    }
    const PlotPoint p = clampToPlot(point, plot);
    std::optional<FrameChange> change;
    // Redrawn whenever the corner moves, back onto the anchor too, so no stale
    // frame stays on the screen.
    if (p != current_) {
        // Each frame is an (anchor, corner) pair: the old one is erased and the new one drawn.
        change = FrameChange{{anchor_, current_}, {anchor_, p}};
    }
    // Motion counts only once the corner leaves the anchor, so a press and release in place does
    // not zoom.
    if (p != anchor_) {
        noDragMotion_ = false;
    }
    current_ = p;
    return change;
}

std::optional<CursorLineMove> LoggerZoom::moveCursor(int x, LoggerGraphLayout& layout) {
    const LoggerPlotRect& plot = layout.plot();
    const auto column = static_cast<float>(x);
    // One column past the right edge is still accepted.
    if (column < plot.left || column > plot.right + 1) {
        return std::nullopt;
    }
    layout.deriveLevels(*this);
    const double step = layout.step(depth_);
    if (step > 0) {
        const double x0 = layout.x(0, depth_);
        // Truncation gives the sample at or left of x, and the next sample wins if it is closer.
        // With x0 = 321, step 40, x = 385 and no offset, 64/40 truncates to 1. x(1) = 361 and x(2)
        // = 401, so 24 > 16 picks sample 2.
        int sample = fmt::truncToInt((x - x0) / step - scrollOffset_);
        const double j = static_cast<double>(sample) + scrollOffset_;
        if (x - layout.x(j, depth_) > layout.x(j + 1, depth_) - x) {
            ++sample;
        }
        cursorSample_ = sample;
    } else {
        // Fewer than two samples: the only sample, if any, is under the cursor.
        cursorSample_ = 0;
    }
    CursorLineMove move;
    move.drawAt = x;
    // The first move after a reset draws without erasing, since no earlier line exists.
    if (!cursorFresh_) {
        move.removeAt = cursorX_;
    }
    cursorFresh_ = false;
    cursorX_ = x;
    return move;
}

bool LoggerZoom::takeReadout(const Recording& shown) {
    // The cursor sample can fall outside the record, because positions are extrapolated, so no
    // readout is taken there.
    if (cursorSample_ < 0 || cursorSample_ >= shown.sampleCount()) {
        return false;
    }
    const ChannelValues& v = shown.samples[static_cast<std::size_t>(cursorSample_)];
    const DisplayUnitState& units = shown.units;
    for (std::size_t c = 0; c < kChannelCount; ++c) {
        readout_.values[c] = fmt::loggerReadoutText(static_cast<Channel>(c), v[c],
                                                    units.tempInF != 0, units.velocityFactor,
                                                    units.tempUnitText, units.velocityUnitText);
    }
    readout_.time =
        formatLocalTime(sampleTime(shown, static_cast<std::size_t>(cursorSample_)), kClockFormat);
    return true;
}

bool zoomStepAllowed(const LoggerGraphLayout& layout, int level, const ZoomRect& rect) {
    const LoggerPlotRect& plot = layout.plot();
    const double w = plot.width();
    const double h = plot.height();
    // The step is refused at the deepest level, for a level outside the table, or for a plot with
    // no area.
    if (level >= kMaxGraphZoomDepth || level < 0 || w <= 0 || h <= 0) {
        return false;
    }
    // A line-shaped drag, or a record with fewer than two samples, cannot zoom.
    if (rect.x1 == rect.x2 || rect.y1 == rect.y2 || layout.sampleCount() < 2) {
        return false;
    }
    // Once neighbouring samples are a whole plot width apart, no further zoom is allowed. The test
    // is negated so that a NaN step is refused as well.
    if (!(layout.step(level) < w)) {
        return false;
    }
    // The drag may go up or down; the level below it is the same either way.
    const double top = std::min(rect.y1, rect.y2);
    const double bottom = std::max(rect.y1, rect.y2);
    const double g0 = layout.gridValue(0, level);
    const double g10 = layout.gridValue(kTopGridLine, level);
    const double line0 = g0 + (g10 - g0) * (plot.bottom - bottom) / h;
    const double line1 =
        g0 + (g10 - g0) * (plot.bottom - bottom + (bottom - top) * kGridDivisionFraction) / h;
    return line1 - line0 > kMinDivisionSpan;
}

LoggerZoom::ButtonUp LoggerZoom::buttonUp(PlotPoint point, LoggerGraphLayout& layout,
                                          bool storeEmpty) {
    const PlotPoint p = clampToPlot(point, layout.plot());
    ZoomRect& r = rectAtDepth();
    r.x2 = static_cast<float>(p.x);
    r.y2 = static_cast<float>(p.y);
    ButtonUp result;
    if (dragging_) {
        result.removeFrame = DragFrame{anchor_, current_};
        dragging_ = false;
    }
    // A click without motion, or a drag over an empty store, only removes the frame.
    if (noDragMotion_ || storeEmpty) {
        return result;
    }
    layout.deriveLevels(*this);
    // A refused step still leaves the full view and repaints at the current depth; the next drag
    // overwrites this rectangle.
    if (zoomStepAllowed(layout, depth_, r)) {
        ++depth_;
    }
    fullView_ = false;
    // Changing the view invalidates the cached first visible sample, so firstVisible recomputes
    // it.
    firstVisibleValid_ = false;
    result.repaint = true;
    return result;
}

bool LoggerZoom::cancelDragOutside(PlotPoint pointer, const LoggerPlotRect& plot) {
    const auto x = static_cast<float>(pointer.x);
    const auto y = static_cast<float>(pointer.y);
    // The limits are inclusive: a pointer exactly 50 pixels left of the plot already cancels the
    // drag.
    const bool outside = x <= plot.left - kCancelMarginLeft ||
                         x >= plot.right + kCancelMarginRight || y <= plot.top - kCancelMarginTop ||
                         y >= plot.bottom + kCancelMarginBottom;
    if (!outside || !dragging_) {
        return false;
    }
    dragging_ = false;
    // Setting noDragMotion_ keeps the later buttonUp from zooming.
    noDragMotion_ = true;
    return true;
}

bool LoggerZoom::undoZoom() {
    if (fullView_) {
        return false;
    }
    // This goes straight back to the full view, not one level up.
    reset();
    return true;
}

std::pair<int, bool> LoggerZoom::firstVisible(LoggerGraphLayout& layout) {
    // The flag in the result says whether the value was recomputed.
    if (firstVisibleValid_) {
        return {firstVisible_, false};
    }
    layout.deriveLevels(*this);
    const double step = layout.step(depth_);
    firstVisible_ =
        step > 0 ? fmt::truncToInt((layout.plot().left - layout.x(0, depth_)) / step) : 0;
    firstVisibleValid_ = true;
    return {firstVisible_, true};
}

int LoggerZoom::scroll(bool thumbTrack, int position) {
    if (thumbTrack) {
        // While the thumb is dragged, the offset follows it relative to the first visible sample,
        // so position firstVisible_ + 1 gives offset 0. Other scroll actions leave the offset as
        // it was.
        scrollOffset_ = firstVisible_ - position + 1;
    }
    return scrollBarPosition();
}

} // namespace quelm
