/*
 * Paints the logger window's graph: background, plot area, grid, frame, the recorded curves, time
 * and value labels, the readout row, the legend and a cursor line. paint computes the layout for
 * the plot, draws either the full view or a zoomed view, and then clears the margins around the
 * plot so that curve lines overshooting it do not show. The cursor line and the drag frame are
 * drawn in XOR composition modes, so drawing either twice at the same place gives back the pixels
 * underneath.
 */
#include "qt/logger/logger_graph_draw.h"

#include "core/common/channel_descriptors.h"
#include "core/common/local_time.h"
#include "core/common/value_format.h"
#include "qt/common/font_row_draw.h"
#include "qt/realtime/edge_marks_draw.h"
#include "qt/realtime/live_graph_draw.h"

#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <cmath>

namespace quelm {

namespace {

// The same grey as the live graph's strips.
const QColor& kBackground = live_graph::kStripColor;
const QColor kPlotFill(0, 0, 0);
const QColor kGridColour(80, 80, 80);
const QColor kFrameColour(255, 0, 0);
const QColor kTickColour(100, 100, 100);
const QColor kCursorColour(150, 50, 50);
const QColor kTextColour(0, 0, 0);
const QColor kDragFrameColour(255, 255, 255);

constexpr FontRow kLargeFont{"Arial", -14, 0, 100};
constexpr FontRow kSmallFont{"Arial", -12, 5, 100};

// Below the window's tool bar; the margins are cleared from here down.
constexpr int kMarginTop = 23;
// Drawn only in the full view, at each fifteenth of the plot width; the fifteenth lands on the
// right edge.
constexpr int kVerticalGridLines = 15;
constexpr int kTickMarkLength = 3;
// A fraction kept so px truncates the whole start position once: with plot.left 60.5 the strip
// under the plot starts at 49.
constexpr double kStripLeftInset = 11.2;
constexpr int kStripHeight = 100;
constexpr int kTimeLabelGap = 8;
// The end time's label starts this many pixels left of the plot's right edge.
constexpr int kEndTimeInset = 55;
constexpr int kTickLabelGap = 1;
// Ticks of the zoomed time axis; the label of any tick outside the record is skipped.
constexpr int kTickCount = 10;

constexpr int kLegendNameY = 40;
constexpr int kLegendLineY = 60;
constexpr int kReadoutY = 70;
constexpr int kReadoutClearHeight = 20;
constexpr const char* kReadoutSeparator = "@";

// Points further off than this are held there: the visible part of a line to
// them moves by less than a pixel, and the rasteriser never sees huge numbers.
constexpr double kPixelLimit = 1.0e7;
constexpr double kEdgeTolerance = 1.0e-3;

// A legend row: the channel's name at nameX and a line in its colour from lineFrom to lineTo, all
// relative to the plot's left edge.
struct LegendEntry {
    Channel channel;
    int nameX;
    int lineFrom;
    int lineTo;
};
// One row per channel at its channel's index, as the static_assert checks, so legendPens_ can be
// indexed by a row's channel.
constexpr std::array<LegendEntry, kChannelCount> kLegend = {{
    {AirT, 40, 20, 80},
    {IrT, 160, 140, 200},
    {AirV, 280, 260, 320},
    {Cfm, 400, 380, 440},
    {Cmm, 520, 500, 560},
}};
static_assert(rowsAtTheirIndex(kLegend, &LegendEntry::channel));

// Where one channel's readout sits in the readout row, relative to the plot's left edge: the
// cleared place, the value, the "@" and the time.
struct ReadoutBlock {
    Channel channel;
    int clearX;
    int clearWidth;
    int valueX;
    int separatorX;
    int timeX;
};
constexpr std::array<ReadoutBlock, kChannelCount> kReadoutBlocks = {{
    {AirT, 0, 50, 0, 50, 62},
    {IrT, 120, 50, 120, 170, 182},
    {AirV, 240, 53, 240, 293, 305},
    {Cfm, 360, 50, 370, 410, 422},
    {Cmm, 480, 50, 490, 530, 542},
}};
static_assert(rowsAtTheirIndex(kReadoutBlocks, &ReadoutBlock::channel));

// Every pixel position here goes through fmt::truncToInt, so all coordinates are converted alike.
int px(double v) {
    return fmt::truncToInt(v);
}

// Width 0 gives Qt's one-pixel cosmetic pen; flat caps end a line exactly at its points.
QPen solidPen(const QColor& colour, int width = 0) {
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap);
    return pen;
}

// Text is black on the window's background colour.
void drawText(QPainter& painter, const QFont& font, int x, int y, const QString& text) {
    // Opaque mode fills each text cell with the window's grey, hiding what lay under it;
    // transparent mode is set back afterwards for the drawing that follows.
    painter.setPen(kTextColour);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(kBackground);
    drawTextAtCellTop(painter, font, x, y, text);
    painter.setBackgroundMode(Qt::TransparentMode);
}

QString timeText(std::int64_t moment) {
    return QString::fromStdString(formatLocalTime(moment, kClockFormat));
}

// Fills the four bands around the plot from the tool bar's bottom down, overlapping at the
// corners; the plot's pixels from left to right and top to bottom, both inclusive, are kept.
void clearMargins(QPainter& painter, QSize client, const LoggerPlotRect& plot) {
    const int w = client.width();
    const int h = client.height();
    const int left = px(plot.left);
    const int top = px(plot.top);
    const int right = px(plot.right);
    const int bottom = px(plot.bottom);
    painter.fillRect(0, kMarginTop, w, top - kMarginTop, kBackground);
    painter.fillRect(0, bottom + 1, w, h - bottom - 1, kBackground);
    painter.fillRect(0, kMarginTop, left, h - kMarginTop, kBackground);
    painter.fillRect(right + 1, kMarginTop, w - right - 1, h - kMarginTop, kBackground);
}

} // namespace

// Pens are built once: each channel gets a cosmetic curve pen and a wider legend pen in its
// colour.
LoggerGraphPainter::LoggerGraphPainter()
    : largeFont_(fontFromRow(kLargeFont)), smallFont_(fontFromRow(kSmallFont)),
      gridPen_(solidPen(kGridColour)), framePen_(solidPen(kFrameColour)),
      tickPen_(solidPen(kTickColour)) {
    for (std::size_t c = 0; c < kChannelCount; ++c) {
        curvePens_[c] = solidPen(live_graph::kChannelColors[c]);
        legendPens_[c] = solidPen(live_graph::kChannelColors[c], live_graph::kLegendPenWidth);
    }
}

LoggerGraphPainter::~LoggerGraphPainter() = default;

LoggerPaintResult LoggerGraphPainter::paint(QPainter& painter, QSize client, const Recording& shown,
                                            bool storeEmpty, const GraphChannels& show,
                                            LoggerZoom& zoom, LoggerGraphLayout& layout) {
    LoggerPaintResult result;
    // Drawn aliased, so every line falls on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(QPoint(0, 0), client), kBackground);
    const LoggerPlotRect plot = loggerPlotRect(client.width(), client.height());
    const int left = px(plot.left);
    const int top = px(plot.top);
    const int right = px(plot.right);
    const int bottom = px(plot.bottom);
    const double w = plot.width();
    const double h = plot.height();
    painter.fillRect(left, top, right - left, bottom - top, kPlotFill);

    painter.setPen(gridPen_);
    for (int i = 0; i < kGridLineCount; ++i) {
        // Grid line i sits i * kGridDivisionFraction of the height below the top; the frame's tick
        // marks below use the same positions.
        const int y = px(plot.top + h * i * kGridDivisionFraction);
        painter.drawLine(left, y, right, y);
    }
    if (zoom.fullView()) {
        for (int i = 1; i <= kVerticalGridLines; ++i) {
            const int x = px(plot.left + w * i / kVerticalGridLines);
            painter.drawLine(x, top, x, bottom);
        }
    }

    painter.setPen(framePen_);
    painter.drawLine(left, top, left, bottom);
    painter.drawLine(right, top, right, bottom);
    for (int i = 0; i < kGridLineCount; ++i) {
        const int y = px(plot.top + h * i * kGridDivisionFraction);
        painter.drawLine(left - kTickMarkLength, y, left, y);
    }
    // Clears the strip under the plot where the time labels go, starting a little left of the
    // plot.
    painter.fillRect(px(plot.left - kStripLeftInset), bottom + 1, right, kStripHeight, kBackground);

    // The layout always knows the plot, so the mouse can be clamped to it even
    // while nothing is listed.
    if (storeEmpty) {
        layout.computeEmpty(plot);
    } else {
        // Level 0 is the scale of the whole record; the zoomed levels are derived from it only
        // when zoomed in.
        layout.computeLevel0(shown, plot);
        const int count = layout.sampleCount();
        if (zoom.fullView()) {
            drawCurves(painter, show, layout, 0, 0);
            // Cleared after the curves, so lines running past the plot's edges are wiped before
            // the labels go into the margins.
            clearMargins(painter, client, plot);
            drawText(painter, largeFont_, left, bottom + kTimeLabelGap,
                     timeText(shown.start.seconds));
            // The end label shows the last sample's time; with no samples max keeps the index at
            // 0.
            const CalendarTime end =
                sampleTime(shown, static_cast<std::size_t>(std::max(count - 1, 0)));
            drawText(painter, largeFont_, right - kEndTimeInset, bottom + kTimeLabelGap,
                     timeText(end));
        } else {
            layout.deriveLevels(zoom);
            drawZoomedView(painter, client, shown, show, zoom, layout, result);
        }
        if (edgeMarksShown_) {
            const bool full = zoom.fullView();
            // Edge marks get level 0 and offset 0 in the full view, and the zoom's depth and
            // scroll offset otherwise.
            layout.noteEdgeMarks(edgeMarks_, shown, show, full ? 0 : zoom.depth(),
                                 full ? 0 : zoom.scrollOffset());
            drawEdgeMarks(painter, edgeMarks_.marks(),
                          QRect(QPoint(left, top), QPoint(right, bottom)));
        }
        drawYLabels(painter, layout, zoom.fullView() ? 0 : zoom.depth());
        drawReadoutRow(painter, zoom.readout(), show, plot);
    }
    drawLegend(painter, show, plot);
    // The background fill wiped the XOR cursor, so it is drawn again here unless the zoom reports
    // it fresh.
    if (!zoom.cursorFresh()) {
        toggleCursorLine(painter, zoom.cursorX(), plot);
    }
    return result;
}

// Draws each shown channel as one polyline through the samples whose places can be visible at the
// given level and offset.
void LoggerGraphPainter::drawCurves(QPainter& painter, const GraphChannels& show,
                                    const LoggerGraphLayout& layout, int level, int offset) {
    const int count = layout.sampleCount();
    const LoggerPlotRect& plot = layout.plot();
    // Sample s is drawn at the place of sample s + offset; only places inside
    // the record are drawn.
    int first = std::max(0, -offset);
    // With count 100 and offset 5, first is 0 and last is 94, so sample 94 is drawn at place 99;
    // with offset -5 first is 5, drawn at place 0.
    int last = std::min(count - 1 - offset, count - 1);
    // Only the samples around the visible columns matter when zoomed in.
    const double step = layout.step(level);
    if (step > 0) {
        const double x0 = layout.x(0, level);
        // Keeps one sample beyond each visible edge so the lines into the edges are drawn: x0 50,
        // step 10, left 100, right 400 and offset 0 narrow the range to samples 4 to 36.
        first = std::max(first, px(std::floor((plot.left - x0) / step)) - offset - 1);
        last = std::min(last, px(std::ceil((plot.right - x0) / step)) - offset + 1);
    }
    // Fewer than two points make no line, so one sample or none draws nothing.
    if (last <= first) {
        return;
    }
    // The margins are cleared afterwards, but not the tool bar's strip: a line
    // to a point far above the plot would stay there.
    const auto drawn = static_cast<std::size_t>(last - first + 1);
    // points_ only grows, so later repaints reuse its storage.
    if (points_.size() < drawn) {
        points_.resize(drawn);
    }
    painter.save();
    // The clip is dropped again by restore below, so the labels drawn later are not clipped to the
    // plot.
    painter.setClipRect(
        QRect(QPoint(px(plot.left), px(plot.top)), QPoint(px(plot.right), px(plot.bottom))),
        Qt::IntersectClip);
    for (std::size_t c = 0; c < kChannelCount; ++c) {
        const auto channel = static_cast<Channel>(c);
        if (!show.shows(channel)) {
            continue;
        }
        int n = 0;
        for (int s = first; s <= last; ++s) {
            // x comes from place s + offset while y comes from sample s, which is how scrolling
            // shifts the curve sideways.
            const double x = std::clamp(layout.x(s + offset, level), -kPixelLimit, kPixelLimit);
            const double y = std::clamp(layout.y(s, channel, level), -kPixelLimit, kPixelLimit);
            points_[static_cast<std::size_t>(n++)] = QPoint(px(x), px(y));
        }
        painter.setPen(curvePens_[c]);
        painter.drawPolyline(points_.data(), n);
    }
    painter.restore();
}

void LoggerGraphPainter::drawZoomedView(QPainter& painter, QSize client, const Recording& shown,
                                        const GraphChannels& show, LoggerZoom& zoom,
                                        LoggerGraphLayout& layout, LoggerPaintResult& result) {
    const LoggerPlotRect& plot = layout.plot();
    const int count = layout.sampleCount();
    const int d = zoom.depth();
    const int offset = zoom.scrollOffset();
    const double w = plot.width();
    result.zoomed = true;
    // The scroll range is the sample count; the bar's position is reported only when firstVisible
    // marks its result fresh.
    result.scrollMaximum = count;
    const auto [firstVisible, fresh] = zoom.firstVisible(layout);
    if (fresh) {
        result.scrollPosition = zoom.scrollBarPosition();
    }

    const double step = layout.step(d);
    // About how many steps fit across the plot: width 500 and step 100 give 5.
    const int n = step > 0 ? px(w / step) : 0;
    std::array<int, kTickCount> tickSample{};
    std::array<std::int64_t, kTickCount> tickTime{};
    painter.setPen(tickPen_);
    for (int i = 0; i < kTickCount; ++i) {
        double x = 0;
        bool drawn = true;
        // With one step or none across, ticks go on consecutive samples, and those outside the
        // record are neither drawn nor labelled.
        if (n <= 1) {
            tickSample[i] = firstVisible + i;
            drawn = tickSample[i] >= 0 && tickSample[i] < count;
            x = layout.x(tickSample[i], d);
        } else {
            // Otherwise ticks are a half, a third or a quarter of the plot width apart, in whole
            // samples: width 500 and step 100 (n 5) give f 0.25 and m = px(1.25) = 1, so ticks
            // fall at firstVisible, +1, up to +9.
            const double f = n == 2 ? 0.5 : n == 3 ? 0.3333333 : 0.25;
            const int m = px(w * f / step);
            tickSample[i] = firstVisible + m * i;
            x = layout.x(firstVisible, d) + static_cast<double>(m) * i * step;
        }
        // Subtracts the offset because place p shows sample p - offset, so the label tells the
        // time of the sample drawn at the tick.
        tickTime[i] = sampleTime(shown.start.seconds, SamplePeriod{shown.sampleRate},
                                 static_cast<std::int64_t>(tickSample[i]) - offset);
        if (drawn) {
            const int xi = px(std::clamp(x, -kPixelLimit, kPixelLimit));
            painter.drawLine(xi, px(plot.bottom), xi, px(plot.top));
        }
    }

    drawCurves(painter, show, layout, d, offset);
    // The tick labels are drawn after the margins are cleared, so the clearing cannot wipe them.
    clearMargins(painter, client, plot);
    for (int i = 0; i < kTickCount; ++i) {
        if (tickSample[i] < 0 || tickSample[i] >= count) {
            continue;
        }
        const double x = layout.x(tickSample[i], d);
        // A tick on the plot's edge may land a rounding error outside it.
        if (x >= plot.left - kEdgeTolerance && x <= plot.right + kEdgeTolerance) {
            drawText(painter, largeFont_, px(x), px(plot.bottom) + kTickLabelGap,
                     timeText(tickTime[i]));
        }
    }
}

// Labels run bottom-up: label i sits at grid line i counted from the bottom, with its cell top on
// that line and its value from gridValue at the given level.
void LoggerGraphPainter::drawYLabels(QPainter& painter, const LoggerGraphLayout& layout,
                                     int level) const {
    const LoggerPlotRect& plot = layout.plot();
    const double h = plot.height();
    for (int i = 0; i < kGridLineCount; ++i) {
        const double v = layout.gridValue(i, level);
        const int y = px(plot.bottom - h * i * kGridDivisionFraction);
        drawText(painter, largeFont_, yLabelX(v, plot), y,
                 QString::fromStdString(fmt::loggerAxisLabelText(v)));
    }
}

void LoggerGraphPainter::drawReadoutRow(QPainter& painter, const LoggerReadout& readout,
                                        const GraphChannels& show,
                                        const LoggerPlotRect& plot) const {
    const int left = px(plot.left);
    const QString time = QString::fromStdString(readout.time);
    for (const ReadoutBlock& b : kReadoutBlocks) {
        if (!show.shows(b.channel)) {
            continue;
        }
        const QRect place(left + b.clearX, kReadoutY, b.clearWidth, kReadoutClearHeight);
        // Each shown channel's place is cleared first, so a shorter value leaves nothing of the
        // previous one.
        painter.fillRect(place, kBackground);
        // A value too long for its place (a long unit text) is cut at the "@".
        painter.save();
        painter.setClipRect(place, Qt::IntersectClip);
        drawText(painter, smallFont_, left + b.valueX, kReadoutY,
                 QString::fromStdString(readout.values[b.channel]));
        painter.restore();
        drawText(painter, smallFont_, left + b.separatorX, kReadoutY, kReadoutSeparator);
        drawText(painter, smallFont_, left + b.timeX, kReadoutY, time);
    }
}

// Positions are fixed per channel, so a hidden channel leaves a gap in the legend.
void LoggerGraphPainter::drawLegend(QPainter& painter, const GraphChannels& show,
                                    const LoggerPlotRect& plot) const {
    const int left = px(plot.left);
    for (const LegendEntry& e : kLegend) {
        if (!show.shows(e.channel)) {
            continue;
        }
        drawText(painter, largeFont_, left + e.nameX, kLegendNameY, describe(e.channel).name);
        painter.setPen(legendPens_[e.channel]);
        painter.drawLine(left + e.lineFrom, kLegendLineY, left + e.lineTo, kLegendLineY);
    }
}

// NotSourceXorDestination is its own inverse (not s xor (not s xor d) is d), so drawing the same
// dotted line again at the same x erases it.
void LoggerGraphPainter::toggleCursorLine(QPainter& painter, int x, const LoggerPlotRect& plot) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    // Static, so the pen is built on the first call and reused by every later one.
    static const QPen cursorPen(kCursorColour, 0, Qt::DotLine, Qt::FlatCap);
    painter.setPen(cursorPen);
    painter.drawLine(x, px(plot.top), x, px(plot.bottom));
    painter.restore();
}

void LoggerGraphPainter::toggleDragFrame(QPainter& painter, const DragFrame& frame) {
    if (!frame.visible()) {
        return;
    }
    // The corners may come in any order; they are sorted to the top-left and bottom-right.
    const int x0 = std::min(frame.a.x, frame.b.x);
    const int x1 = std::max(frame.a.x, frame.b.x);
    const int y0 = std::min(frame.a.y, frame.b.y);
    const int y1 = std::max(frame.a.y, frame.b.y);
    const int w = x1 - x0;
    const int h = y1 - y0;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Four strips that touch each pixel of the outline once, so a second call
    // restores every pixel.
    painter.fillRect(x0, y0, w, 1, kDragFrameColour);
    painter.fillRect(x1, y0, 1, h, kDragFrameColour);
    painter.fillRect(x0 + 1, y1, w, 1, kDragFrameColour);
    painter.fillRect(x0, y0 + 1, 1, h, kDragFrameColour);
    painter.restore();
}

} // namespace quelm
