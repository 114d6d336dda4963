/*
 * Turns the store's committed samples into a LiveGraphFrame of grid lines, curves, edge marks and
 * labels for the painter, and turns mouse input into zoom levels and cursor moves. layout() fits
 * the X scale, then layoutLevelInUse() composes the zoom records into an X origin and step, a Y
 * scale and shift and the level's grid values, which the grid, curve and label steps and the
 * pointer and visibility methods all read. A drag is buttonDown(), pointerMoved() and buttonUp(),
 * which may add a level and asks for a repaint; undoZoom() drops every level. Methods that read
 * frame_ or the level fields rely on an earlier layout().
 */
#include "core/realtime/live_graph.h"

#include "core/common/channel_descriptors.h"
#include "core/common/local_time.h"
#include "core/common/value_format.h"
#include "core/realtime/y_axis_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quelm {

namespace {
constexpr int kFullViewDivisions = 6;   // D = W / 6
constexpr int kEmptyGridDivisions = 12; // 13 lines with nothing recorded
constexpr int kLabelledLineStep = 3;    // full view: a time every third line
constexpr int kFullViewTimeLabels = 5;
// A Y division of this many value units or less is refused as a zoom.
constexpr float kSmallestDivision = 0.1f;
// The drag-cancel margins around the plot.
constexpr int kCancelLeft = 50;
constexpr int kCancelRight = 20;
constexpr int kCancelTop = 3;
constexpr int kCancelBottom = 20;
// Y label text positions: x = pitches * kYLabelIndentPitch + 2, y from the strip bottom.
constexpr double kIndentStart = 2.0;
// Subtracted from a grid line's row to set its Y text above the tick.
constexpr int kYTextRise = 8;
// A line's stroke may begin up to two pixels left of the point it starts from
// (a short run of segments that drew nothing new, and a pixel put back to close a
// gap), and one pixel right of the last point may belong to it.
constexpr int kAppendedLeftMargin = 3;
constexpr int kAppendedRightMargin = 2;

// Keeps the corners in the order given, anchor first; the rectangle is not put in order here.
FrameCorners cornersOf(IntPoint a, IntPoint b) {
    return {a, b};
}
} // namespace

// Fits samplesAcross samples into eleven twelfths of the plot, then recounts how many fit across
// the whole width at that spacing, so a twelfth stays free on the right. It reads samplesAcross
// before rewriting it. With plotWidth 600 and 100 samples: pixelsPerSample = 550 / 100 = 5.5 and
// samplesAcross = trunc(600 / 5.5 + 1) = 110.
void compressXScale(LiveXScale& scale, int plotWidth) {
    scale.pixelsPerSample =
        static_cast<float>(plotWidth - plotWidth / 12) / static_cast<float>(scale.samplesAcross);
    scale.samplesAcross =
        fmt::truncToInt(static_cast<float>(plotWidth) / scale.pixelsPerSample + 1.0);
}

// Narrowed to float because every curve position below is computed in float.
float plottedValue(Channel channel, float stored, const DisplayUnitState& units) {
    return static_cast<float>(
        fmt::plottedValue(channel, stored, units.tempInF != 0, units.velocityFactor));
}

GridValues fullViewGridValues(const YScale& scale) {
    GridValues g{};
    for (int i = 0; i < kGridLineCount; ++i) {
        g[static_cast<std::size_t>(i)] = static_cast<float>((scale.yOffset + i) * scale.yGain);
    }
    return g;
}

// Holds references only and takes the store from the recording once, so every argument must
// outlive the graph.
LiveGraph::LiveGraph(RecordingControl& recording, const DisplayUnitState& meterUnits,
                     const GraphChannels& channels, const YScale& yScale)
    : recording_(recording), store_(recording.store()), meterUnits_(meterUnits),
      channels_(channels), yScale_(yScale) {}

// Keeps a negative or oversized count from the store out of the layout loops and index arithmetic.
int LiveGraph::committedCount() const {
    return std::clamp(store_.sampleCount(), 0, kMostStoredSamples);
}

// Back to the initial width in samples, the full view and no scroll; the current spacing becomes
// the saved one.
void LiveGraph::resetXScale() {
    xScale_.savedPixelsPerSample = xScale_.pixelsPerSample;
    xScale_.samplesAcross = LiveXScale::kInitialSamplesAcross;
    depth_ = 0;
    fullView_ = true;
    scrollOffset_ = 0;
}

const LiveGraphFrame& LiveGraph::layout(const PlotRect& plot) {
    LiveGraphFrame& f = frame_;
    const int n = committedCount();
    f.plot = plot;
    f.sampleCount = n;
    f.blankReadout = n == 0;
    // Every per-frame field is reset first, so a plot without area returns a frame with no stale
    // lines, curves or marks.
    f.cursorLineX.reset();
    f.scrollPosition.reset();
    f.verticalLineCount = 0;
    f.timeLabelCount = 0;
    f.curves = {};
    f.edgeMarks = {};

    // While the recording wants a cursor, the line goes into the frame at the last pointer column
    // only when a pointer move drew one, and the recording is told it is drawn; once none is
    // wanted, cursorFresh_ tells the next move there is no line to erase.
    if (recording_.cursorPending()) {
        if (!cursorFresh_) {
            f.cursorLineX = cursorX_ - plot.left;
            recording_.cursorDrawn();
        }
    } else {
        cursorFresh_ = true;
    }

    // The first sample of a recording restarts the X scale and drops any zoom.
    if (n == 1) {
        resetXScale();
    }
    f.zoomed = !fullView_;
    f.scrollMaximum = n;
    // The zoom flag and scroll range are set before this, so a plot with no area still reports
    // them.
    if (!plot.hasArea()) {
        return f;
    }
    const int w = plot.width();
    const int h = plot.height();

    // Spreads samplesAcross samples over the whole width: with w = 600 and samplesAcross 201, 3
    // pixels per sample.
    xScale_.pixelsPerSample = static_cast<float>(w) / static_cast<float>(xScale_.samplesAcross - 1);
    // samplesAcross persists between layouts, so a compression done once is kept; the loop
    // compresses again only while the samples outnumber the width, each pass widening
    // samplesAcross by about a twelfth, and at most n - 1 times.
    for (int i = 1; i < n && n >= xScale_.samplesAcross + 1; ++i) {
        compressXScale(xScale_, w);
    }
    // In the full view the spacing on screen is saved for the next zoom; when zoomed, the saved
    // spacing is recomputed from the saved count at the present width, so a resize keeps the
    // zoom's base scale in step.
    if (fullView_) {
        if (n >= 1) {
            xScale_.savedPixelsPerSample = xScale_.pixelsPerSample;
            xScale_.savedSamplesAcross = xScale_.samplesAcross;
        }
    } else {
        xScale_.savedPixelsPerSample =
            static_cast<float>(w) / static_cast<float>(xScale_.savedSamplesAcross - 1);
    }

    // Row of line i is trunc(i * h / 10): with h = 300, lines at 30, 60, ... 300.
    for (int i = 1; i <= LiveGraphFrame::kHorizontalLines; ++i) {
        f.horizontalLines[static_cast<std::size_t>(i - 1)] =
            fmt::truncToInt(static_cast<double>(i) * h * kGridDivisionFraction);
    }
    f.horizontalLineEnd = w;

    // Must precede the grid, curve and label steps, which read the level fields it sets.
    layoutLevelInUse(w, h);
    if (n == 0) {
        // With nothing recorded, 13 lines split the width in twelve: with w = 600, at 0, 50, ...
        // 600.
        f.verticalLineCount = kEmptyGridDivisions + 1;
        for (int i = 0; i <= kEmptyGridDivisions; ++i) {
            f.verticalLines[static_cast<std::size_t>(i)] = i * w / kEmptyGridDivisions;
        }
    } else if (fullView_) {
        layoutFullViewGrid(n);
    }
    // Not an else: when zoomed with nothing recorded this still runs after the empty grid and
    // overwrites it once the level's step is usable.
    if (!fullView_) {
        layoutZoomedGrid(n);
    }
    layoutCurves(n);
    layoutYLabels();
    return f;
}

// Only the full view gets a key, since only there does a point's column depend on its index and
// the spacing alone; the key gathers the plot, X and Y scales, units, shown channels, recording
// and sample period of the last layout.
std::optional<LiveGraphAppendKey> LiveGraph::appendKey() const {
    const LiveGraphFrame& f = frame_;
    if (!fullView_ || f.sampleCount < 1 || !f.plot.hasArea()) {
        return std::nullopt;
    }
    const DisplayUnitState& shownUnits = units();
    return LiveGraphAppendKey{f.plot,  xScale_.samplesAcross, xScale_.pixelsPerSample,
                              yScale_, shownUnits.tempInF,    shownUnits.velocityFactor,
                              f.shown, store_.recordingId(),  store_.samplePeriod()};
}

// With 2.5 pixels per sample, fromCount 10 and 14 samples: firstX = 22 and lastX = 32, the
// edge-mark columns are 8 to 36, and the result runs from plot.left + 8 to plot.left + 36, clipped
// to the plot.
PlotRect LiveGraph::appendedColumns(int fromCount) const {
    const LiveGraphFrame& f = frame_;
    // Full view: x grows with the sample, so the first new segment's start and
    // the last point bound every new segment.
    const float pps = xScale_.pixelsPerSample;
    // Starts one sample before the first new one, since the segment joining the old curve to it is
    // new too.
    const int first = std::max(fromCount - 1, 0);
    const int last = std::max(f.sampleCount - 1, first);
    const int firstX = fmt::truncToInt(static_cast<float>(first) * pps);
    const int lastX = fmt::truncToInt(static_cast<float>(last) * pps);
    // Widened to every edge-mark slot the new points may touch, whose arrows can reach past the
    // points' own columns.
    const EdgeMarkColumns marks = edgeMarkColumns(std::max(firstX, 0), std::max(lastX, 0));
    const int left = std::min(firstX - kAppendedLeftMargin, marks.left);
    const int right = std::max(lastX + kAppendedRightMargin, marks.right);
    return {std::max(f.plot.left + left, f.plot.left), f.plot.top,
            std::min(f.plot.left + right, f.plot.right), f.plot.bottom};
}

// Each level's rectangle is applied in turn to full-view coordinates: x maps to ax * x + bx and y
// to ay * y + by, and the grid values are narrowed to the rows the rectangle covered.
void LiveGraph::layoutLevelInUse(int w, int h) {
    const PlotRect& plot = frame_.plot;
    GridValues grid = fullViewGridValues(yScale_);
    double ax = 1.0;
    double bx = 0.0;
    double ay = 1.0;
    double by = 0.0;
    const double pps0 = fullView_ ? xScale_.pixelsPerSample : xScale_.savedPixelsPerSample;
    const int levels = fullView_ ? 0 : depth_;
    for (int k = 0; k < levels; ++k) {
        const ZoomRecord& r = zoom_[static_cast<std::size_t>(k)];
        // Fractions of the plot, so a record still fits after the plot is resized.
        double left = w * r.fx1 + plot.left;
        double right = w * r.fx2 + plot.left;
        double top = h * r.fy1 + plot.top;
        double bottom = h * r.fy2 + plot.top;
        // A drag in any direction gives the same rectangle.
        if (right < left)
            std::swap(left, right);
        if (bottom < top)
            std::swap(top, bottom);
        // The rectangle was drawn over the level shifted by its scroll offset.
        bx += r.scrollOffset * ax * pps0;
        // The rectangle is stretched to fill the plot: the scales multiply, and the offsets are
        // moved to the rectangle's corner and scaled with it.
        const double sx = w / (right - left);
        const double sy = h / (bottom - top);
        ax *= sx;
        bx = (bx - (left - plot.left)) * sx;
        ay *= sy;
        by = (by - (top - plot.top)) * sy;
        GridValues next{};
        const double span = static_cast<double>(grid[kTopGridLine]) - grid[0];
        for (int i = 0; i < kGridLineCount; ++i) {
            next[static_cast<std::size_t>(i)] = static_cast<float>(
                grid[0] +
                ((plot.bottom - bottom) + i * (bottom - top) / kGridDivisions) * span / h);
        }
        grid = next;
    }
    // Sample i lands at levelOrigin_ + (i + scrollOffset_) * levelStep_ and a full-view row y at
    // levelYScale_ * y + levelYShift_; with no level these are 0, the base spacing, 1 and 0.
    levelOrigin_ = bx;
    levelStep_ = ax * pps0;
    levelYScale_ = ay;
    levelYShift_ = by;
    levelGrid_ = grid;
}

// Rows are first found in the full view, y0 = h - (v - g0) * h / span, then mapped through the
// level: with h = 200 and a grid of 0 to 100, v = 25 lands at row 150.
void LiveGraph::layoutCurves(int n) {
    LiveGraphFrame& f = frame_;
    const int h = f.plot.height();
    const GridValues g0 = fullViewGridValues(yScale_);
    const float span = g0[kTopGridLine] - g0[0];
    const float hf = static_cast<float>(h);
    // A single sample draws no line: its channels get no points, though their shown flags are
    // still set.
    const int count = n >= 2 ? n : 0;
    const DisplayUnitState& shownUnits = units();
    edgeMarks_.reset(f.plot.width());
    for (std::size_t c = 0; c < kChannelCount; ++c) {
        const auto channel = static_cast<Channel>(c);
        f.shown[c] = channels_.shows(channel);
        if (!f.shown[c] || count == 0) {
            continue;
        }
        const std::span<const float> values = store_.committed(channel);
        // Buffers only grow and the frame's curve spans point into them, so a span holds until a
        // later layout resizes its buffer.
        std::vector<IntPoint>& points = points_[c];
        if (points.size() < static_cast<std::size_t>(count)) {
            points.resize(static_cast<std::size_t>(count));
        }
        IntPoint* out = points.data();
        EdgeMarkCurve marks(edgeMarks_, channel);
        for (int i = 0; i < count; ++i) {
            const float v = plottedValue(channel, values[static_cast<std::size_t>(i)], shownUnits);
            const float y0 = hf - (v - g0[0]) * hf / span;
            if (fullView_) {
                out[i] = {fmt::truncToInt(static_cast<float>(i) * xScale_.pixelsPerSample),
                          fmt::truncToInt(y0)};
            } else {
                out[i] = {fmt::truncToInt(levelOrigin_ + (i + scrollOffset_) * levelStep_),
                          fmt::truncToInt(levelYScale_ * y0 + levelYShift_)};
            }
            // Every point also feeds the edge marks: a row above 0 or below h, for a sample
            // holding a reading, marks that edge at its column.
            marks.next(out[i].x,
                       beyondEdge(out[i].y, 0, h,
                                  holdsReading(channel, values[static_cast<std::size_t>(i)])));
        }
        f.curves[c] = std::span<const IntPoint>(out, static_cast<std::size_t>(count));
    }
    // A view of edgeMarks_, good until the next layout resets it.
    f.edgeMarks = edgeMarks_.marks();
}

// Finds the first sample at or right of column 0 and the last at or left of the width: with
// levelOrigin_ -35, step 10, no scroll and w = 600, samples 4 to 63, a span of 60.
SampleSpan LiveGraph::visibleSamples() const {
    // A store that started afresh since the layout has fewer samples than it laid out.
    const int n = std::min(frame_.sampleCount, committedCount());
    const double step = levelStep_;
    if (n < 1 || fullView_ || !(step > 0.0) || !std::isfinite(step)) {
        return {0, std::max(n, 0)};
    }
    // Sample i lies at levelOrigin_ + (i + scrollOffset_) * step from the plot's left edge.
    const double w = frame_.plot.width();
    const double first = std::ceil(-levelOrigin_ / step - scrollOffset_);
    const double last = std::floor((w - levelOrigin_) / step - scrollOffset_);
    const int from = fmt::truncToInt(std::max(first, 0.0));
    const int to = fmt::truncToInt(std::min(last, static_cast<double>(n - 1)));
    return to < from ? SampleSpan{} : SampleSpan{from, to - from + 1};
}

// Statistics over the samples visibleSamples() finds, in the units on show.
StretchStatistics LiveGraph::visibleStatistics() const {
    return stretchStatistics(store_, units(), visibleSamples());
}

// Fits to the shown channels' plotted values in the visible stretch; when zoomed, the window also
// carries where the level's grid lies within the full view's.
Result<YAxisIndices> LiveGraph::yAxisFit() const {
    const auto storedAt = [this](Channel channel, int i) {
        return store_.committed(channel)[static_cast<std::size_t>(i)];
    };
    const std::optional<ValueRange> values =
        plottedRange(storedAt, visibleSamples(), channels_, units());
    const GridValues full = fullViewGridValues(yScale_);
    const AxisWindow window = fullView_ ? AxisWindow{}
                                        : axisWindow(full[0], full[kTopGridLine], levelGrid_[0],
                                                     levelGrid_[kTopGridLine]);
    return fitYAxis(values, window);
}

// Takes the next label slot; layout() resets the count, so each layout fills the labels afresh.
void LiveGraph::addTimeLabel(std::int64_t time, int x) {
    TimeLabel& label = frame_.timeLabels[static_cast<std::size_t>(frame_.timeLabelCount++)];
    label.text = formatLocalTime(time, kClockFormat);
    label.x = x;
}

// Divisions are whole samples: s = trunc((w / 6) / pps), with w / 6 in integers, so with w = 600
// and 2.5 pixels per sample, s = 40 and lines stand 100 pixels apart.
void LiveGraph::layoutFullViewGrid(int n) {
    LiveGraphFrame& f = frame_;
    const int w = f.plot.width();
    const float pps = xScale_.pixelsPerSample;
    const int s = fmt::truncToInt(static_cast<float>(w / kFullViewDivisions) / pps);
    f.verticalLineCount = LiveGraphFrame::kMaxVerticalLines;
    for (int j = 0; j < LiveGraphFrame::kMaxVerticalLines; ++j) {
        f.verticalLines[static_cast<std::size_t>(j)] =
            fmt::truncToInt(static_cast<float>(j * s) * pps);
    }
    if (n < 1) {
        return;
    }
    // Times for samples 0, 3s, 6s, 9s and 12s, one per labelled line.
    for (int k = 0; k < kFullViewTimeLabels; ++k) {
        xLabelTimes_[static_cast<std::size_t>(k)] = store_.sampleTime(kLabelledLineStep * k * s);
    }
    // Drawn right to left, the first one just inside the plot.
    for (int k = kFullViewTimeLabels - 1; k >= 1; --k) {
        const int m = kLabelledLineStep * k;
        addTimeLabel(xLabelTimes_[static_cast<std::size_t>(k)],
                     fmt::truncToInt(static_cast<float>(s) * pps * static_cast<float>(m) +
                                     static_cast<float>(f.plot.left)));
    }
    addTimeLabel(xLabelTimes_[0], f.plot.left + live_graph::kTimeFirstTextIndent);
}

// firstVisibleSample_ is found once after each zoom and then kept; the lines' columns carry no
// scroll offset, so scrolling leaves them in place and changes only their times, through leftTime,
// scrollOffset_ samples before the first visible one.
void LiveGraph::layoutZoomedGrid(int n) {
    LiveGraphFrame& f = frame_;
    const int w = f.plot.width();
    const double p = levelStep_;
    if (!(p > 0.0) || !std::isfinite(p)) {
        return;
    }
    if (!firstVisibleValid_) {
        firstVisibleSample_ = fmt::truncToInt(-levelOrigin_ / p);
        // Where the thumb stands for what is shown, by the rule thumb tracking uses.
        f.scrollPosition = scrollBarPosition();
        firstVisibleValid_ = true;
    }
    const CalendarTime leftTime = sampleTime(store_.startTime(), store_.samplePeriod(),
                                             std::int64_t{firstVisibleSample_} - scrollOffset_);
    // Lines stand about a quarter of the visible samples apart, a half or a third when only two or
    // three fit, one sample otherwise: with w = 600 and 7.5 pixels per sample, v = 80 and g =
    // trunc(150 / 7.5) = 20.
    const int v = fmt::truncToInt(w / p);
    int g = 1;
    if (v == 2) {
        g = fmt::truncToInt((w / 2) / p);
    } else if (v == 3) {
        g = fmt::truncToInt((w / 3) / p);
    } else if (v >= 4) {
        g = fmt::truncToInt((w / 4) / p);
    }
    constexpr int kZoomedLines = LiveGraphFrame::kMaxTimeLabels;
    f.verticalLineCount = kZoomedLines;
    for (int j = 0; j < kZoomedLines; ++j) {
        const std::int64_t sample = std::int64_t{firstVisibleSample_} + std::int64_t{j} * g;
        f.verticalLines[static_cast<std::size_t>(j)] =
            fmt::truncToInt(static_cast<double>(sample) * p + levelOrigin_);
        xLabelSamples_[static_cast<std::size_t>(j)] = fmt::truncToInt(static_cast<double>(sample));
        xLabelTimes_[static_cast<std::size_t>(j)] =
            sampleTime(leftTime, store_.samplePeriod(), std::int64_t{j} * g);
    }
    if (n < 1) {
        return;
    }
    for (int k = 0; k < kZoomedLines; ++k) {
        const double x =
            f.plot.left + levelOrigin_ + xLabelSamples_[static_cast<std::size_t>(k)] * p;
        // Only lines inside the plot get a time.
        if (x >= f.plot.left && x <= f.plot.right) {
            addTimeLabel(xLabelTimes_[static_cast<std::size_t>(k)], fmt::truncToInt(x));
        }
    }
}

void LiveGraph::layoutYLabels() {
    const int h = frame_.plot.height();
    const int stripBottom = h + live_graph::kYStripAbove; // B - (T - 31)
    for (int i = 0; i < kGridLineCount; ++i) {
        YLabel& label = frame_.yLabels[static_cast<std::size_t>(i)];
        const float v = levelGrid_[static_cast<std::size_t>(i)];
        label.text = fmt::printfValue("%.2f", v);
        // A label of 25.5 takes 3 pitches: x = trunc(3 * 7.5 + 2) = 24.
        label.x = fmt::truncToInt(yLabelIndentPitches(v, MinusThousandIndent::OnePitch) *
                                      kYLabelIndentPitch +
                                  kIndentStart);
        label.tickY = stripBottom - (i * (h - 1)) / kGridDivisions - 1;
        label.textY = stripBottom - (i * (h - 2)) / kGridDivisions - kYTextRise;
    }
}

// ---- mouse ----

LiveGraph::ZoomRecord& LiveGraph::recordAtDepth() {
    // Grows the list so the current depth has a record; records deeper than depth_ left by an
    // undone zoom are reused and overwritten.
    const auto level = static_cast<std::size_t>(depth_);
    if (zoom_.size() <= level) {
        zoom_.resize(level + 1);
    }
    return zoom_[level];
}

void LiveGraph::recordCorner(IntPoint point, bool first) {
    const PlotRect& plot = frame_.plot;
    ZoomRecord& r = recordAtDepth();
    // Pixels feed buttonUp()'s size tests, fractions feed layoutLevelInUse(): x 175 on a plot from
    // 50 that is 500 wide gives 0.25.
    const double fx = static_cast<double>(point.x - plot.left) / plot.width();
    const double fy = static_cast<double>(point.y - plot.top) / plot.height();
    if (first) {
        r.x1 = static_cast<float>(point.x);
        r.y1 = static_cast<float>(point.y);
        r.fx1 = fx;
        r.fy1 = fy;
    } else {
        r.x2 = static_cast<float>(point.x);
        r.y2 = static_cast<float>(point.y);
        r.fx2 = fx;
        r.fy2 = fy;
    }
}

bool LiveGraph::buttonDown(IntPoint point) {
    // Needs a sample and a plot with area, as the other mouse methods do; no motion is assumed
    // until the pointer leaves the clamped anchor.
    if (store_.sampleCount() < 1 || !frame_.plot.hasArea()) {
        return false;
    }
    const IntPoint p = clampToPlot(point, frame_.plot);
    anchor_ = current_ = p;
    recordCorner(p, true);
    dragging_ = true;
    noDragMotion_ = true;
    return true;
}

PointerMove LiveGraph::pointerMoved(IntPoint point) {
    PointerMove move;
    if (store_.sampleCount() < 1 || !frame_.plot.hasArea()) {
        return move;
    }
    move.handled = true;
    const PlotRect& plot = frame_.plot;
    const IntPoint p = clampToPlot(point, plot);

    // The nearest sample to the pointer: with step 10, origin 0 and no scroll, column 47 truncates
    // to sample 4 at 40, but 50 is nearer, so sample 5.
    const double step = levelStep_;
    if (step > 0.0 && std::isfinite(step)) {
        const double rel = p.x - plot.left;
        int sample = fmt::truncToInt((rel - levelOrigin_) / step - scrollOffset_);
        const double j = static_cast<double>(sample) + scrollOffset_;
        const double xj = levelOrigin_ + j * step;
        const double xNext = levelOrigin_ + (j + 1.0) * step;
        if (rel - xj > xNext - rel && sample < std::numeric_limits<int>::max()) {
            ++sample; // the nearer sample wins; a tie keeps the left one
        }
        cursorSample_ = sample;
        if (sample >= 0 && sample < store_.sampleCount()) {
            move.readoutSample = sample;
        }
    }

    // Erases the line the last move drew, unless cursorFresh_ says no such line is on the screen.
    if (!cursorFresh_) {
        move.eraseCursorX = cursorX_;
    }
    cursorFresh_ = false;
    move.cursorX = p.x;
    cursorX_ = p.x;

    // The old rectangle is erased before the new one is drawn; noDragMotion_ clears only once the
    // pointer leaves the anchor.
    if (dragging_) {
        dragShown_ = true;
        if (p != anchor_) {
            if (current_ != anchor_) {
                move.eraseFrame = cornersOf(anchor_, current_);
            }
            move.drawFrame = cornersOf(anchor_, p);
            noDragMotion_ = false;
        } else if (current_ != anchor_) {
            // Back on the anchor: the frame shrinks to nothing.
            move.eraseFrame = cornersOf(anchor_, current_);
        }
        current_ = p;
    }
    return move;
}

ButtonUp LiveGraph::buttonUp(IntPoint point) {
    ButtonUp up;
    if (store_.sampleCount() < 1 || !frame_.plot.hasArea()) {
        return up;
    }
    up.handled = true;
    const PlotRect& plot = frame_.plot;
    const IntPoint p = clampToPlot(point, plot);
    // Written even for a click, into the record at the current depth, which no level reads until
    // depth_ grows past it.
    recordCorner(p, false);
    if (dragging_) {
        if (current_ != anchor_) {
            up.eraseFrame = cornersOf(anchor_, current_);
        }
        dragging_ = false;
    }
    // Whatever the drag did, no frame is left on the screen: commits repaint again.
    dragShown_ = false;
    // A click, or a drag cancelled by dragCancelTick(), ends here and leaves the view as it was.
    if (noDragMotion_) {
        return up;
    }
    ZoomRecord& r = recordAtDepth();
    // Pixel corners are put in order for the size tests; the fractions stay as dragged and are
    // ordered in layoutLevelInUse().
    if (r.x2 < r.x1)
        std::swap(r.x1, r.x2);
    if (r.y2 < r.y1)
        std::swap(r.y1, r.y2);

    const int w = plot.width();
    const int h = plot.height();
    const double step = levelStep_;
    // A new level needs room below the deepest level, a sample step narrower than the plot, a
    // rectangle with width, and a new division wider than 0.1 value units.
    bool accept = depth_ < kMaxGraphZoomDepth && step < w && r.x2 > r.x1;
    if (step < w) {
        const double g0 = levelGrid_[0];
        const double g10 = levelGrid_[kTopGridLine];
        // next1 - next0 is one tenth of the rectangle's height in values: with a grid span of 100
        // and h = 200, each row is 0.5, so the rectangle needs 3 rows or more.
        const double next0 = g0 + (g10 - g0) * (static_cast<double>(plot.bottom) - r.y2) / h;
        const double next1 = g0 + (g10 - g0) *
                                      (static_cast<double>(plot.bottom) - r.y2 +
                                       (r.y2 - r.y1) * kGridDivisionFraction) /
                                      h;
        accept = accept && next1 - next0 > kSmallestDivision;
    }
    if (accept) {
        // The record keeps the scroll of the level it was drawn over, 0 from the full view; the
        // new level starts unscrolled.
        r.scrollOffset = fullView_ ? 0 : scrollOffset_;
        ++depth_;
        scrollOffset_ = 0;
    }
    // Even a refused zoom leaves the full view for the zoomed layout at the present depth, and the
    // first visible sample is found afresh.
    fullView_ = false;
    firstVisibleValid_ = false;
    up.repaint = true;
    noDragMotion_ = true;
    return up;
}

bool LiveGraph::dragCancelTick(IntPoint pointer, int clientRight, int clientBottom) {
    const PlotRect& plot = frame_.plot;
    // Below the plot the band ends at the client's bottom when that is not below the plot,
    // otherwise 20 pixels under it.
    const int bottomLimit =
        clientBottom <= plot.bottom ? clientBottom : plot.bottom + kCancelBottom;
    const bool outside = pointer.x <= plot.left - kCancelLeft ||
                         pointer.x >= clientRight - kCancelRight ||
                         pointer.y <= plot.top - kCancelTop || pointer.y >= bottomLimit;
    // True only when it ends a drag; noDragMotion_ then makes the coming buttonUp() leave the view
    // alone.
    if (!outside || !dragging_) {
        return false;
    }
    dragging_ = false;
    dragShown_ = false;
    noDragMotion_ = true;
    return true;
}

std::optional<FrameCorners> LiveGraph::dragFrame() const {
    // The rubber band to draw again after a repaint, while a drag with motion is under way.
    if (!dragging_ || current_ == anchor_) {
        return std::nullopt;
    }
    return cornersOf(anchor_, current_);
}

void LiveGraph::undoZoom() {
    // The records stay in zoom_ and are overwritten by later drags.
    depth_ = 0;
    xScale_.savedPixelsPerSample = xScale_.pixelsPerSample;
    fullView_ = true;
    scrollOffset_ = 0;
}

int LiveGraph::trackThumb(int position) {
    // Chosen so scrollBarPosition() returns position: with firstVisibleSample_ 40 and position 30,
    // scrollOffset_ is 11 and the left line shows sample 29.
    scrollOffset_ = firstVisibleSample_ - position + 1;
    return scrollBarPosition();
}

int LiveGraph::scrollBarPosition() const {
    return firstVisibleSample_ - scrollOffset_ + 1;
}

} // namespace quelm
