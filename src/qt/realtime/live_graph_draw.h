#pragma once
// Paints the live graph onto any QPainter: the window, the tests and the
// benchmark all draw through LiveGraphPainter. The graph's state comes from
// LiveGraph; the painter owns only its point and text buffers, which grow to
// the longest curve and label drawn so far.

#include "core/common/channel_descriptors.h"
#include "core/realtime/live_graph.h"
#include "qt/common/dialog_rect_qt.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include <array>
#include <vector>

class QPainter;

namespace quelm {

struct LiveGraphLook {
    QFont font;
    // The view's top in the main window's client area. The legend and the time
    // labels are placed in main-window coordinates: subtracting this puts them
    // in the gap under the graph bar and below the plot.
    int viewTop = 0;
    // Background of the time labels: the system's button face.
    QColor buttonFace{240, 240, 240};
};

namespace live_graph {
inline const QColor kPlotBackground{0, 0, 0};
inline const QColor kGridColor{170, 170, 170};
inline const QColor kStripColor{217, 218, 212};
inline const QColor kCursorColor{255, 255, 255};
// The channels' screen colours as Qt's, in channel order: the lines of both graphs.
inline const std::array<QColor, kChannelCount> kChannelColors = [] {
    std::array<QColor, kChannelCount> colours;
    for (const ChannelDescriptor& channel : kChannelDescriptors) {
        colours[channel.channel] = toQColor(channel.screenColour);
    }
    return colours;
}();
inline constexpr int kLegendPenWidth = 2;
} // namespace live_graph

class LiveGraphPainter {
public:
    LiveGraphPainter();

    // Whether the plot shows where curves leave it (edge_marks_draw.h); the windows show
    // it, a picture of the graph alone (the tests' references, the benchmark) not.
    void setEdgeMarksShown(bool shown) { edgeMarksShown_ = shown; }

    // Lays the graph out for the plot rectangle and paints it.
    void paint(QPainter& painter, LiveGraph& graph, const PlotRect& plot,
               const LiveGraphLook& look);
    // Paints a graph already laid out.
    void draw(QPainter& painter, const LiveGraphFrame& frame, const LiveGraphLook& look);
    // Paints the plot again inside `part` alone, pixel for pixel as draw() paints
    // it there: each curve is stroked whole and only clipped, since where a
    // stroke's pixels fall depends on the segments before it.
    void drawPlotPart(QPainter& painter, const LiveGraphFrame& frame, const QRect& part);

private:
    void drawLegend(QPainter& painter, const LiveGraphFrame& frame, const LiveGraphLook& look);
    void drawTimeLabels(QPainter& painter, const LiveGraphFrame& frame, const LiveGraphLook& look);
    void drawPlot(QPainter& painter, const LiveGraphFrame& frame, const QRect& clip);
    void drawYStrip(QPainter& painter, const LiveGraphFrame& frame, const LiveGraphLook& look);
    void drawText(QPainter& painter, int x, int top, const std::string& text);

    std::vector<QPoint> points_;
    QString text_;
    // Built once: a pen made per paint would allocate.
    QPen gridPen_;
    QPen cursorPen_;
    QPen tickPen_; // black text and ticks
    QBrush whiteBrush_;
    std::array<QPen, kChannelCount> linePens_;
    std::array<QPen, kChannelCount> legendPens_;
    bool edgeMarksShown_ = false;
};

// The surfaces the live graph paints opaque: the transient marks stay inside.
QRegion liveGraphSurface(const PlotRect& plot);
// Everything a paint of the live graph covers, legend and time labels included:
// what a repaint of the graph alone needs to refresh.
QRegion liveGraphPaintedRegion(const PlotRect& plot, int viewTop);
// The part of a host of the given size that a paint of the live graph can touch:
// from the leftmost strip and the highest place it draws to the host's right and
// bottom edges. A picture of the graph need hold no more.
QRect liveGraphPictureRect(const PlotRect& plot, int viewTop, QSize host);

// The cursor line (dotted, not-XOR, black) from (x, T) to (x, B); drawing it
// twice leaves the picture as it was.
void drawCursorMark(QPainter& painter, int x, const PlotRect& plot);
// The 1-pixel XOR frame of a drag rectangle; drawing it twice removes it.
void drawDragFrame(QPainter& painter, const FrameCorners& corners, const PlotRect& plot);
// The pixels a cursor line or a drag frame touches, for a partial update.
QRect cursorMarkRect(int x, const PlotRect& plot);
QRect dragFrameRect(const FrameCorners& corners);

} // namespace quelm
