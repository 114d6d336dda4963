#pragma once
// Draws the "Graph" window's picture of the shown record onto any QPainter:
// the window, the tests, quelm-cli render and the benchmark all use it.

#include "core/logger/logger_graph_layout.h"
#include "core/logger/logger_review.h"
#include "core/logger/logger_zoom.h"
#include "core/realtime/edge_marks.h"

#include <QFont>
#include <QPen>
#include <QPoint>
#include <QSize>

#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace quelm {

// What the paint tells the window's scroll bar: in the zoomed view its range
// is 0 .. sampleCount and, once per zoom step, its position is set to where
// the thumb stands for the view (LoggerZoom::scrollBarPosition).
struct LoggerPaintResult {
    bool zoomed = false;
    int scrollMaximum = 0;
    std::optional<int> scrollPosition;
};

class LoggerGraphPainter {
public:
    // Fonts, pens and the point buffer are made here, once.
    LoggerGraphPainter();
    ~LoggerGraphPainter();

    // Whether the plot shows where curves leave it (qt/realtime/edge_marks_draw.h); the
    // window shows it, the pictures of quelm-cli render and the references do not.
    void setEdgeMarksShown(bool shown) { edgeMarksShown_ = shown; }

    // The whole picture of a client area of the given size, in paint order.
    // Fills the layout's tables and works out the zoom's first visible sample.
    LoggerPaintResult paint(QPainter& painter, QSize client, const Recording& shown,
                            bool storeEmpty, const GraphChannels& show, LoggerZoom& zoom,
                            LoggerGraphLayout& layout);

    // The read-out row from the zoom's last texts, for the shown channels.
    void drawReadoutRow(QPainter& painter, const LoggerReadout& readout, const GraphChannels& show,
                        const LoggerPlotRect& plot) const;

    // Transient marks: drawing one twice removes it.
    static void toggleCursorLine(QPainter& painter, int x, const LoggerPlotRect& plot);
    static void toggleDragFrame(QPainter& painter, const DragFrame& frame);

private:
    void drawCurves(QPainter& painter, const GraphChannels& show, const LoggerGraphLayout& layout,
                    int level, int offset);
    void drawZoomedView(QPainter& painter, QSize client, const Recording& shown,
                        const GraphChannels& show, LoggerZoom& zoom, LoggerGraphLayout& layout,
                        LoggerPaintResult& result);
    void drawYLabels(QPainter& painter, const LoggerGraphLayout& layout, int level) const;
    void drawLegend(QPainter& painter, const GraphChannels& show, const LoggerPlotRect& plot) const;

    QFont largeFont_;
    QFont smallFont_;
    QPen gridPen_;
    QPen framePen_;
    QPen tickPen_;
    std::array<QPen, kChannelCount> curvePens_;
    std::array<QPen, kChannelCount> legendPens_;
    // The points of one curve; grows to the most samples drawn at once.
    std::vector<QPoint> points_;
    bool edgeMarksShown_ = false;
    EdgeMarks edgeMarks_;
};

} // namespace quelm
