/*
 * Places the Graph window's plot and maps each sample of the shown record to pixels, in the full
 * view and at each zoom level. computeLevel0 or computeEmpty must run first: it sets the plot, the
 * X step, the base grid values and a Y pixel per sample and channel. deriveLevels then chains one
 * affine X/Y map and a grid per zoom rectangle onto level 0. x, y, step and gridValue read any
 * level through those maps, clamping the level index to the levels held. visibleSamples and
 * noteEdgeMarks invert that arithmetic to find the samples inside the plot's columns.
 */
#include "core/logger/logger_graph_layout.h"

#include "core/common/channel_descriptors.h"
#include "core/common/value_format.h"
#include "core/logger/logger_zoom.h"

#include <algorithm>
#include <cmath>

namespace quelm {

namespace {

// Y labels start this many pixels left of the plot's left edge; yLabelX indents from this same
// column.
constexpr int kYLabelInset = 85;
// A sample whose place misses the plot's edge by a rounding error lies on it.
constexpr double kPlaceTolerance = 1.0e-6;

} // namespace

LoggerPlotRect loggerPlotRect(int clientWidth, int clientHeight) {
    return {static_cast<float>(kLoggerPlotLeftInset), static_cast<float>(kLoggerPlotTopInset),
            static_cast<float>(clientWidth - kLoggerPlotRightInset),
            static_cast<float>(clientHeight - kLoggerPlotBottomInset)};
}

PlotPoint clampToPlot(PlotPoint point, const LoggerPlotRect& plot) {
    const int left = fmt::truncToInt(plot.left);
    const int right = fmt::truncToInt(plot.right);
    const int top = fmt::truncToInt(plot.top);
    const int bottom = fmt::truncToInt(plot.bottom);
    // Each axis is clamped on its own, so a point left of and below the plot lands on its
    // bottom-left corner.
    return {std::max(left, std::min(point.x, right)), std::max(top, std::min(point.y, bottom))};
}

double plottedValue(const Recording& record, int sample, Channel channel) {
    // The index is unchecked, so sample must lie in 0 to sampleCount() - 1.
    const float stored = record.samples[static_cast<std::size_t>(sample)][channel];
    return fmt::plottedValue(channel, stored, record.units.tempInF != 0,
                             record.units.velocityFactor);
}

int yLabelX(double value, const LoggerPlotRect& plot) {
    return fmt::truncToInt(plot.left - kYLabelInset +
                           kYLabelIndentPitch *
                               yLabelIndentPitches(value, MinusThousandIndent::NoPitch));
}

int yLabelsLeft(const LoggerPlotRect& plot) {
    return fmt::truncToInt(plot.left - kYLabelInset);
}

void LoggerGraphLayout::computeLevel0(const Recording& shown, const LoggerPlotRect& plot) {
    plot_ = plot;
    // Holding the count to kMostStoredSamples keeps y0_ at no more than that many rows, even for a
    // longer record.
    sampleCount_ = std::clamp(shown.sampleCount(), 0, kMostStoredSamples);
    const float w = plot.width();
    const float h = plot.height();
    // Samples span the width end to end: 5 samples on a 400-pixel plot give an xStep_ of 100,
    // which puts the last sample on the right edge.
    xStep_ = sampleCount_ > 1 ? w / static_cast<float>(sampleCount_ - 1) : 0.0f;
    levels_.resize(1);
    LevelMap& base = levels_[0];
    // Resetting level 0 sets its maps to scale 1 and shift 0, because level 0's positions are
    // already pixels.
    base = LevelMap{};
    for (int i = 0; i < kGridValueCount; ++i) {
        base.grid[static_cast<std::size_t>(i)] =
            static_cast<float>((static_cast<double>(i) + shown.yAxis.yOffset) * shown.yAxis.yGain);
    }

    const double g0 = gridValue(0, 0);
    const double span = static_cast<double>(gridValue(kTopGridLine, 0)) - g0;
    // A gain of 0 (only a damaged file has one) puts every value on the bottom line.
    const double perValue = span != 0 ? h / span : 0.0;
    y0_.resize(static_cast<std::size_t>(sampleCount_));
    for (int s = 0; s < sampleCount_; ++s) {
        auto& row = y0_[static_cast<std::size_t>(s)];
        for (std::size_t c = 0; c < kChannelCount; ++c) {
            const double v = plottedValue(shown, s, static_cast<Channel>(c));
            // Screen Y grows downward, so larger values sit higher: at 6 pixels per unit, g0 + 10
            // lies 60 pixels above the bottom.
            row[c] = static_cast<float>(plot.bottom - (v - g0) * perValue);
        }
    }
}

void LoggerGraphLayout::computeEmpty(const LoggerPlotRect& plot) {
    plot_ = plot;
    sampleCount_ = 0;
    xStep_ = 0;
    y0_.clear();
    // Extra zoom levels are dropped, but levels_[0] is kept rather than replaced, so its grid
    // survives.
    levels_.resize(1);
    // The grid values of the last record stay; only the maps start again.
    levels_[0].x = AxisMap{};
    levels_[0].y = AxisMap{};
}

void LoggerGraphLayout::deriveLevels(const LoggerZoom& zoom) {
    const double w = plot_.width();
    const double h = plot_.height();
    // Clamping the depth keeps levels_ at no more than kMaxGraphZoomDepth + 1 maps.
    const int depth = std::clamp(zoom.depth(), 0, kMaxGraphZoomDepth);
    levels_.resize(static_cast<std::size_t>(depth) + 1);
    // Each level is built from the one before: rectangle k, drawn in level k's pixels, defines
    // level k + 1.
    for (int k = 0; k < depth; ++k) {
        ZoomRect r = zoom.rect(k);
        // A drag may run right-to-left or bottom-to-top; ordering the corners makes x1 the left
        // side and y1 the top.
        if (r.x2 < r.x1) {
            std::swap(r.x1, r.x2);
        }
        if (r.y2 < r.y1) {
            std::swap(r.y1, r.y2);
        }
        const auto ku = static_cast<std::size_t>(k);
        // Accepted rectangles always have a size; the guard keeps a stray one harmless.
        const double sx = r.x2 > r.x1 ? w / (static_cast<double>(r.x2) - r.x1) : 1.0;
        const double sy = r.y2 > r.y1 ? h / (static_cast<double>(r.y2) - r.y1) : 1.0;
        const LevelMap& from = levels_[ku];
        LevelMap& to = levels_[ku + 1];
        // The new map applies the old one, then stretches the rectangle to the plot, so a level-k
        // pixel at r.x1 goes to plot_.left. For example, with a 400-pixel-wide plot and a
        // rectangle from 421 to 521, sx is 4 and 421 maps to plot_.left.
        to.x.scale = from.x.scale * sx;
        to.x.shift = plot_.left + (from.x.shift - r.x1) * sx;
        to.y.scale = from.y.scale * sy;
        to.y.shift = plot_.top + (from.y.shift - r.y1) * sy;

        const double g0 = from.grid[0];
        const double g10 = from.grid[kTopGridLine];
        for (int i = 0; i <= kTopGridLine; ++i) {
            to.grid[static_cast<std::size_t>(i)] = static_cast<float>(
                g0 + (g10 - g0) *
                         (plot_.bottom - r.y2 +
                          i * (static_cast<double>(r.y2) - r.y1) * kGridDivisionFraction) /
                         h);
        }
    }
}

const LoggerGraphLayout::LevelMap& LoggerGraphLayout::level(int index) const {
    // An out-of-range index reads the nearest held level, so a level beyond those deriveLevels
    // built gives the deepest one.
    return levels_[static_cast<std::size_t>(
        std::clamp(index, 0, static_cast<int>(levels_.size()) - 1))];
}

double LoggerGraphLayout::x(double sample, int lvl) const {
    // The sample index is a double, so callers can ask for fractional or out-of-record positions.
    return level(lvl).x.apply(plot_.left + sample * xStep_);
}

double LoggerGraphLayout::y(int sample, Channel channel, int lvl) const {
    // A record with no samples has no Y table: its curves are never drawn.
    if (y0_.empty()) {
        // An empty record answers with the level's Y shift, which is where level-0 pixel 0 would
        // map.
        return level(lvl).y.apply(0.0);
    }
    // Samples outside the table take the first or last row's Y.
    const int s = std::clamp(sample, 0, static_cast<int>(y0_.size()) - 1);
    return level(lvl).y.apply(y0_[static_cast<std::size_t>(s)][channel]);
}

double LoggerGraphLayout::step(int lvl) const {
    // Because each map is affine, this difference is the same anywhere along the record: xStep_
    // times the level's X scale.
    return x(1, lvl) - x(0, lvl);
}

float LoggerGraphLayout::gridValue(int line, int lvl) const {
    return level(lvl).grid[static_cast<std::size_t>(std::clamp(line, 0, kGridValueCount - 1))];
}

SampleSpan LoggerGraphLayout::visibleSamples(int lvl, int offset) const {
    const double pitch = step(lvl);
    // A step that is zero, negative, NaN or infinite counts every sample as visible. The
    // comparison is negated so that NaN is caught too.
    if (!(pitch > 0.0) || !std::isfinite(pitch)) {
        return {0, sampleCount_};
    }
    // Sample s lies at x(0) + (s + offset) x pitch.
    const double x0 = x(0, lvl);
    // This solves x0 + (s + offset)·pitch ∈ [left, right] for s. With x0 = 100, pitch 50, left
    // 321, right 721 and offset 0, first = ceil(4.42) = 5 and last = floor(12.42) = 12. The
    // tolerance keeps a sample lying within 1e-6 of a step outside an edge on it.
    const double first = std::ceil((plot_.left - x0) / pitch - kPlaceTolerance) - offset;
    const double last = std::floor((plot_.right - x0) / pitch + kPlaceTolerance) - offset;
    // The span is clamped to the record; a span lying wholly outside it ends with to < from and
    // comes back empty.
    const int from = fmt::truncToInt(std::max(first, 0.0));
    const int to = fmt::truncToInt(std::min(last, static_cast<double>(sampleCount_ - 1)));
    return to < from ? SampleSpan{} : SampleSpan{from, to - from + 1};
}

void LoggerGraphLayout::noteEdgeMarks(EdgeMarks& marks, const Recording& shown,
                                      const GraphChannels& show, int lvl, int offset) const {
    // The marks are reset to the plot's width in whole pixels even when no sample shows.
    marks.reset(fmt::truncToInt(plot_.width()));
    const SampleSpan span = visibleSamples(lvl, offset);
    if (span.empty()) {
        return;
    }
    // One sample more at each end: a run beyond an edge may come in from outside the plot.
    const int count = std::min(sampleCount_, shown.sampleCount());
    const int first = std::max(span.first - 1, 0);
    const int last = std::min(span.last() + 1, count - 1);
    const int top = fmt::truncToInt(plot_.top);
    const int bottom = fmt::truncToInt(plot_.bottom);
    for (std::size_t c = 0; c < kChannelCount; ++c) {
        const auto channel = static_cast<Channel>(c);
        if (!show.shows(channel)) {
            continue;
        }
        EdgeMarkCurve curve(marks, channel);
        for (int s = first; s <= last; ++s) {
            const bool reading =
                holdsReading(channel, shown.samples[static_cast<std::size_t>(s)][c]);
            // Positions are given from the plot's left edge, and holdsReading's verdict is handed
            // to beyondEdge along with the sample's Y.
            curve.next(x(s + offset, lvl) - plot_.left,
                       beyondEdge(fmt::truncToInt(y(s, channel, lvl)), top, bottom, reading));
        }
    }
}

} // namespace quelm
