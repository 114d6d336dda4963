/*
 * Paints a laid-out LiveGraphFrame. The legend and time labels come first, placed through
 * look.viewTop. The plot follows, clipped and translated to plot coordinates: background, cursor
 * line, grid, curves and edge marks. The Y-label strip and the right strip come last. The same
 * rectangle helpers feed the painting and the region functions, so what a paint covers matches
 * what a repaint refreshes. The cursor mark and drag frame use XOR raster modes clipped to
 * liveGraphSurface, so drawing either one a second time restores the pixels.
 */
#include "qt/realtime/live_graph_draw.h"

#include "qt/realtime/edge_marks_draw.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace quelm {

using namespace live_graph;

namespace {

// Runs from the fixed column kYStripLeft to the plot's left edge, reaching kYStripAbove above and
// kYStripBelow below the plot. When the plot's left is at or before kYStripLeft, the width is zero
// or less and drawYStrip draws nothing.
QRect yStripRect(const PlotRect& plot) {
    return {kYStripLeft, plot.top - kYStripAbove, plot.left - kYStripLeft,
            plot.height() + kYStripAbove + kYStripBelow};
}

// Starts at the plot's right edge but never left of kRightStripMinLeft. When the plot ends before
// that column, the width is 0 and nothing is filled or added to the surface.
QRect rightStripRect(const PlotRect& plot) {
    const int left = std::max(plot.right, kRightStripMinLeft);
    const int width = plot.right < kRightStripMinLeft ? 0 : kRightStripWidth;
    return {left, plot.top - kRightStripAbove, width, plot.height() + kRightStripAbove};
}

// Fixed rows in main-window coordinates are moved into the view by subtracting viewTop. The band's
// width follows the plot's right edge.
QRect legendBandRect(const PlotRect& plot, int viewTop) {
    return {kLegendBandLeft, kLegendBandTop - viewTop, plot.right - kLegendBandWidthLoss,
            kLegendBandHeight};
}

// Lies kTimeBandBelow under the plot's bottom and is kTimeBandWidthGain wider than the plot.
QRect timeBandRect(const PlotRect& plot, int viewTop) {
    return {plot.left, plot.bottom + kTimeBandBelow - viewTop, plot.width() + kTimeBandWidthGain,
            kTimeBandHeight};
}

QRect plotRect(const PlotRect& plot) {
    return {plot.left, plot.top, plot.width(), plot.height()};
}

// Pens of width 0 or 1 are cosmetic, staying one device pixel under any transform, while wider
// legend pens scale. Flat caps end each line exactly at its end point.
QPen cosmeticPen(const QColor& color, Qt::PenStyle style = Qt::SolidLine, int width = 1) {
    QPen pen(color, width, style, Qt::FlatCap);
    pen.setCosmetic(width <= 1);
    return pen;
}

} // namespace

// Each channel gets a one-pixel line pen and a kLegendPenWidth legend pen in its screen colour.
LiveGraphPainter::LiveGraphPainter()
    : gridPen_(cosmeticPen(kGridColor, Qt::DotLine)),
      cursorPen_(cosmeticPen(kCursorColor, Qt::DotLine)), tickPen_(cosmeticPen(Qt::black)),
      whiteBrush_(Qt::white) {
    for (std::size_t c = 0; c < kChannelCount; ++c) {
        linePens_[c] = cosmeticPen(kChannelColors[c]);
        legendPens_[c] = cosmeticPen(kChannelColors[c], Qt::SolidLine, kLegendPenWidth);
    }
}

// The graph is laid out again for this plot on every paint, and the resulting frame is drawn.
void LiveGraphPainter::paint(QPainter& painter, LiveGraph& graph, const PlotRect& plot,
                             const LiveGraphLook& look) {
    draw(painter, graph.layout(plot), look);
}

// The plot is drawn after the legend and time labels and only when it has area. The Y strip and
// right strip are painted over the plot's surroundings last. Antialiasing is off so lines land on
// whole pixels.
void LiveGraphPainter::draw(QPainter& painter, const LiveGraphFrame& frame,
                            const LiveGraphLook& look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(look.font);
    drawLegend(painter, frame, look);
    drawTimeLabels(painter, frame, look);
    if (frame.plot.hasArea()) {
        drawPlot(painter, frame, plotRect(frame.plot));
    }
    drawYStrip(painter, frame, look);
    const QRect right = rightStripRect(frame.plot);
    if (right.width() > 0 && right.height() > 0) {
        painter.fillRect(right, kStripColor);
    }
    painter.restore();
}

// The part is first cut to the plot, and an empty cut draws nothing.
void LiveGraphPainter::drawPlotPart(QPainter& painter, const LiveGraphFrame& frame,
                                    const QRect& part) {
    const QRect clip = part & plotRect(frame.plot);
    if (clip.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawPlot(painter, frame, clip);
    painter.restore();
}

// Each byte is widened to a QChar as Latin-1, so the text must be Latin-1. The top is turned into
// a baseline by adding the font's ascent.
void LiveGraphPainter::drawText(QPainter& painter, int x, int top, const std::string& text) {
    // Reuses the buffer: short labels need no allocation once it has grown.
    text_.resize(static_cast<qsizetype>(text.size()));
    QChar* out = text_.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[i] = QLatin1Char(text[i]);
    }
    painter.drawText(QPoint(x, top + painter.fontMetrics().ascent()), text_);
}

// Each shown channel's name and sample line sit kLegendStep columns per channel index from the
// plot's left, so a hidden channel leaves a gap instead of shifting the channels after it. Names
// are drawn on an opaque white background, and the mode is set back to transparent at the end.
void LiveGraphPainter::drawLegend(QPainter& painter, const LiveGraphFrame& frame,
                                  const LiveGraphLook& look) {
    const PlotRect& plot = frame.plot;
    const QRect band = legendBandRect(plot, look.viewTop);
    if (band.width() > 0) {
        painter.fillRect(band, kStripColor);
    }
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(whiteBrush_);
    painter.setPen(tickPen_);
    const int textTop = plot.top + kLegendTextAbove - look.viewTop;
    const int lineY = plot.top + kLegendLineBelow - look.viewTop;
    for (std::size_t c = 0; c < kChannelCount; ++c) {
        if (!frame.shown[c]) {
            continue;
        }
        const int step = kLegendStep * static_cast<int>(c);
        painter.setPen(tickPen_);
        drawText(painter, plot.left + kLegendTextIndent + step, textTop,
                 describe(static_cast<Channel>(c)).name);
        painter.setPen(legendPens_[c]);
        const int x0 = plot.left + kLegendLineStart + step;
        painter.drawLine(x0, lineY, x0 + kLegendLineLength, lineY);
    }
    painter.setBackgroundMode(Qt::TransparentMode);
}

// The band is filled only when the plot has positive height. Only the first timeLabelCount entries
// of timeLabels are drawn, each on the button-face background.
void LiveGraphPainter::drawTimeLabels(QPainter& painter, const LiveGraphFrame& frame,
                                      const LiveGraphLook& look) {
    const PlotRect& plot = frame.plot;
    if (plot.bottom > plot.top) {
        painter.fillRect(timeBandRect(plot, look.viewTop), kStripColor);
    }
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(look.buttonFace);
    painter.setPen(tickPen_);
    const int top = plot.bottom + kTimeTextBelow - look.viewTop;
    for (int k = 0; k < frame.timeLabelCount; ++k) {
        const TimeLabel& label = frame.timeLabels[static_cast<std::size_t>(k)];
        drawText(painter, label.x, top, label.text);
    }
    painter.setBackgroundMode(Qt::TransparentMode);
}

// The drawing order is background, cursor line, grid, curves, then edge marks, so the grid covers
// the cursor line where they cross and the curves cover both.
void LiveGraphPainter::drawPlot(QPainter& painter, const LiveGraphFrame& frame, const QRect& clip) {
    const PlotRect& plot = frame.plot;
    const int h = plot.height();
    painter.save();
    painter.setClipRect(clip);
    painter.translate(plot.left, plot.top);
    // In plot coordinates: a part of the plot need not fill, nor stroke, what it
    // cannot show. A vertical line outside it leaves no pixel in it.
    const QRect part = clip.translated(-plot.left, -plot.top);
    // Only the visible part is filled, not the whole plot.
    painter.fillRect(part, kPlotBackground);

    if (frame.cursorLineX) {
        painter.setPen(cursorPen_);
        painter.drawLine(*frame.cursorLineX, 0, *frame.cursorLineX, h);
    }
    painter.setPen(gridPen_);
    for (int j = 0; j < frame.verticalLineCount; ++j) {
        const int x = frame.verticalLines[static_cast<std::size_t>(j)];
        // A vertical grid line outside the part is skipped. Horizontal lines are always stroked
        // and left to the clip.
        if (x >= part.left() && x <= part.right()) {
            painter.drawLine(x, h, x, 0);
        }
    }
    for (const int y : frame.horizontalLines) {
        painter.drawLine(0, y, frame.horizontalLineEnd, y);
    }

    for (std::size_t c = 0; c < kChannelCount; ++c) {
        const std::span<const IntPoint> curve = frame.curves[c];
        if (!frame.shown[c] || curve.size() < 2) {
            continue;
        }
        // points_ only grows, so entries past curve.size() are stale. Only the first curve.size()
        // points are handed to drawPolyline.
        if (points_.size() < curve.size()) {
            points_.resize(curve.size());
        }
        for (std::size_t i = 0; i < curve.size(); ++i) {
            points_[i] = QPoint(curve[i].x, curve[i].y);
        }
        painter.setPen(linePens_[c]);
        painter.drawPolyline(points_.data(), static_cast<int>(curve.size()));
    }
    if (edgeMarksShown_) {
        // Plot coordinates are used here, because the painter is already translated to the plot's
        // top-left.
        drawEdgeMarks(painter, frame.edgeMarks, QRect(0, 0, plot.width(), h));
    }
    painter.restore();
}

// After the translation, label positions count from the strip's top-left. Each tick is
// kYTickLength long and ends at the strip's right edge, which is the plot's left.
void LiveGraphPainter::drawYStrip(QPainter& painter, const LiveGraphFrame& frame,
                                  const LiveGraphLook&) {
    const QRect strip = yStripRect(frame.plot);
    if (strip.width() <= 0 || strip.height() <= 0) {
        return;
    }
    painter.save();
    painter.setClipRect(strip);
    painter.translate(strip.topLeft());
    painter.fillRect(0, 0, strip.width(), strip.height(), kStripColor);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(whiteBrush_);
    painter.setPen(tickPen_);
    const int width = strip.width();
    for (const YLabel& label : frame.yLabels) {
        painter.drawLine(width - kYTickLength, label.tickY, width, label.tickY);
        drawText(painter, label.x, label.textY, label.text);
    }
    painter.restore();
}

// Covers the plot and both strips but not the legend or time bands, so the XOR marks clipped to it
// never touch label text.
QRegion liveGraphSurface(const PlotRect& plot) {
    QRegion region(plotRect(plot));
    region += yStripRect(plot);
    region += rightStripRect(plot);
    return region;
}

QRegion liveGraphPaintedRegion(const PlotRect& plot, int viewTop) {
    QRegion region = liveGraphSurface(plot);
    region += legendBandRect(plot, viewTop);
    // Time labels may run past the band's end.
    region += timeBandRect(plot, viewTop).adjusted(0, 0, kTimeBandWidthGain, 0);
    return region;
}

// The result is cut to the host, so it never reaches outside it and may be empty.
QRect liveGraphPictureRect(const PlotRect& plot, int viewTop, QSize host) {
    // The labels and the legend's entries lie right of the plot's left edge, so
    // the strips and bands, which start at fixed columns, are the leftmost; the
    // legend's entries may stand above its band.
    const int left = std::min({kYStripLeft, kRightStripMinLeft, kLegendBandLeft});
    const int top = std::min({liveGraphPaintedRegion(plot, viewTop).boundingRect().top(),
                              plot.top + kLegendTextAbove - viewTop,
                              plot.top + kLegendLineBelow - viewTop - kLegendPenWidth});
    const QRect hostRect(QPoint(0, 0), host);
    return QRect(QPoint(left, top), hostRect.bottomRight()) & hostRect;
}

// With a black source, NOT(source XOR destination) inverts each pixel under the dots and leaves
// the gaps untouched. The line includes both the plot's top and bottom rows.
void drawCursorMark(QPainter& painter, int x, const PlotRect& plot) {
    painter.save();
    painter.setClipRegion(liveGraphSurface(plot));
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.setPen(cosmeticPen(Qt::black, Qt::DotLine));
    painter.drawLine(x, plot.top, x, plot.bottom);
    painter.restore();
}

// XOR with white inverts the pixels. The sides are drawn only between the top and bottom rows, and
// the right side only when the frame is wider than one pixel. For example, a 1x1 frame gets only
// its top strip, and a 3x3 frame inverts 3+3+1+1 = 8 pixels.
void drawDragFrame(QPainter& painter, const FrameCorners& corners, const PlotRect& plot) {
    const QRect r = dragFrameRect(corners);
    painter.save();
    painter.setClipRegion(liveGraphSurface(plot));
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor pen = Qt::white;
    // Four strips that never overlap, so no pixel is inverted twice.
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), pen);
    if (r.height() > 1) {
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), pen);
    }
    if (r.height() > 2) {
        painter.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), pen);
        if (r.width() > 1) {
            painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), pen);
        }
    }
    painter.restore();
}

QRect cursorMarkRect(int x, const PlotRect& plot) {
    // The height is one more than the plot's height because the line covers both the top and
    // bottom rows.
    return {x, plot.top, 1, plot.height() + 1};
}

// For example, corners (10,20) and (4,25) give a rectangle from (4,20) to (10,25), which is 7x6
// pixels because QRect built from two points includes both.
QRect dragFrameRect(const FrameCorners& corners) {
    // Both corners belong to the frame, whichever way the drag went.
    return QRect(QPoint(std::min(corners.a.x, corners.b.x), std::min(corners.a.y, corners.b.y)),
                 QPoint(std::max(corners.a.x, corners.b.x), std::max(corners.a.y, corners.b.y)));
}

} // namespace quelm
