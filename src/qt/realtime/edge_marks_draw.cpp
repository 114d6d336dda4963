#include "qt/realtime/edge_marks_draw.h"

#include "qt/realtime/live_graph_draw.h"

#include <QPainter>
#include <QPen>
#include <QPoint>

#include <array>

namespace quelm {

void drawEdgeMarks(QPainter& painter, std::span<const EdgeMark> marks, const QRect& plot) {
    if (marks.empty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(plot, Qt::IntersectClip);
    for (const EdgeMark& mark : marks) {
        const int x = plot.left() + mark.x;
        const int inset = mark.row * kEdgeMarkRowPitch;
        // The tip on the edge's row, the base kEdgeMarkHeight - 1 rows inside.
        const bool top = mark.edge == PlotEdge::Top;
        const int tip = top ? plot.top() + inset : plot.bottom() - inset;
        const int base = top ? tip + kEdgeMarkHeight - 1 : tip - (kEdgeMarkHeight - 1);
        const std::array<QPoint, 3> arrow = {QPoint(x, tip), QPoint(x - kEdgeMarkHalfWidth, base),
                                             QPoint(x + kEdgeMarkHalfWidth, base)};
        const QColor& colour = live_graph::kChannelColors[mark.channel];
        // Outlined in its own colour, so the tip's pixel is always set.
        painter.setPen(QPen(colour, 0));
        painter.setBrush(colour);
        painter.drawPolygon(arrow.data(), static_cast<int>(arrow.size()));
    }
    painter.restore();
}

} // namespace quelm
