/*
 * Draws a duct's cross-section: dashed lines for the probe's paths, the wall, short stubs at the
 * ports, and a numbered mark for each planned point coloured by its state. Sizes are multiples of
 * the caller's unit. Positions come from the section geometry as spots where -1 and 1 are the
 * inside's edges. placeOf maps these spots into the rectangle that insideRect fits to the duct's
 * proportions.
 */
#include "qt/traverse/traverse_section_draw.h"

#include "core/traverse/section_geometry.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace quelm {

namespace {

const QColor kWallColour(40, 40, 40);
const QColor kLineColour(150, 150, 150);
const QColor kCountedColour(0, 120, 60);
const QColor kSkippedColour(150, 150, 150);
const QColor kCurrentColour(230, 120, 0);
constexpr qreal kMarginUnits = 1.5; // room for the ports and the outer points' marks
constexpr qreal kWallWidthUnits = 0.18;
constexpr qreal kRingWidthUnits = 0.25;

// The section's inside in `area`, in the duct's proportions.
QRectF insideRect(const QRectF& area, const Duct& duct, qreal unit) {
    // A 1.5-unit margin on each side leaves room for the port stubs and the marks of points near
    // the wall.
    const QRectF room = area.adjusted(kMarginUnits * unit, kMarginUnits * unit,
                                      -kMarginUnits * unit, -kMarginUnits * unit);
    // Round ducts get a square inside, drawn as a circle. Rectangular ones keep width over height,
    // with a tiny floor so a zero height does not divide by zero.
    const qreal aspect =
        duct.shape == DuctShape::Round ? 1.0 : duct.widthMm / std::max(duct.heightMm, 1e-9);
    // Tries the full width first and, if that is too tall, uses the full height instead. In a 300
    // by 300 room, an 800 by 400 mm duct gets 300 by 150. A 400 by 800 mm duct would be 600 tall,
    // so it gets 150 by 300.
    qreal width = room.width();
    qreal height = width / aspect;
    if (height > room.height()) {
        height = room.height();
        width = height * aspect;
    }
    return QRectF(room.center().x() - width / 2, room.center().y() - height / 2, width, height);
}

QPointF placeOf(const QRectF& inside, const SectionSpot& spot) {
    // Spot (0, 0) is the centre and (1, 1) the bottom-right corner, since device y grows
    // downwards.
    return QPointF(inside.center().x() + spot.x * inside.width() / 2,
                   inside.center().y() + spot.y * inside.height() / 2);
}

} // namespace

void drawTraverseSection(QPainter& painter, const QRectF& area, const TraverseJob& job,
                         std::optional<std::size_t> current, qreal unit) {
    const TraversePlan& plan = job.plan;
    const Duct& duct = plan.request.duct;
    const QRectF inside = insideRect(area, duct, unit);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    // The lines the probe travels, from each port across the inside.
    painter.setPen(QPen(kLineColour, kWallWidthUnits * unit / 2, Qt::DashLine));
    // Lines are numbered from 1 for sectionLine.
    for (int line = 1; line <= plan.lines; ++line) {
        const SectionLine ends = sectionLine(plan, line);
        painter.drawLine(placeOf(inside, ends.port), placeOf(inside, ends.far));
    }
    // The wall is drawn after the dashed lines, so it covers their ends.
    painter.setPen(QPen(kWallColour, kWallWidthUnits * unit));
    painter.setBrush(Qt::NoBrush);
    if (duct.shape == DuctShape::Round) {
        painter.drawEllipse(inside);
    } else {
        painter.drawRect(inside);
    }
    // A port is a short stub through the wall where its line begins.
    for (int line = 1; line <= plan.lines; ++line) {
        const SectionLine ends = sectionLine(plan, line);
        const QPointF port = placeOf(inside, ends.port);
        // The stub points away from the inside, one unit long from the port. A line whose two ends
        // coincide gets no stub.
        const QPointF inward = placeOf(inside, ends.far) - port;
        const qreal length = std::hypot(inward.x(), inward.y());
        if (length > 0) {
            painter.drawLine(port, port - inward / length * unit);
        }
    }

    QFont font = painter.font();
    // The numbers are bold at 0.55 of a unit, so they fit inside a mark one unit across.
    font.setPixelSize(std::max(1, static_cast<int>(unit * 0.55)));
    font.setBold(true);
    painter.setFont(font);
    const qreal radius = unit / 2;
    for (std::size_t k = 0; k < plan.points.size(); ++k) {
        const QPointF at = placeOf(inside, sectionSpotOf(plan, k));
        // job.points must hold a record for every planned point, in the same order as plan.points.
        const PointRecord& record = job.points[k];
        // Taken and manual points are filled green with a white number. Skipped ones are grey,
        // outlined and crossed. All other states are white with a green outline and number.
        const bool counted =
            record.state == PointState::Taken || record.state == PointState::Manual;
        const bool skipped = record.state == PointState::Skipped;
        const QRectF mark(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius);
        painter.setPen(QPen(skipped ? kSkippedColour : kCountedColour, kWallWidthUnits * unit / 2));
        painter.setBrush(counted ? QBrush(kCountedColour) : QBrush(Qt::white));
        painter.drawEllipse(mark);
        if (skipped) {
            painter.drawLine(mark.topLeft(), mark.bottomRight());
            painter.drawLine(mark.topRight(), mark.bottomLeft());
        }
        painter.setPen(counted ? Qt::white : (skipped ? kSkippedColour : kCountedColour));
        painter.drawText(mark, Qt::AlignCenter, QString::number(k + 1));
        // The current point gets an orange ring: half a radius is added on every side, so the
        // ring's radius is 1.5 times the mark's.
        if (current && *current == k) {
            painter.setPen(QPen(kCurrentColour, kRingWidthUnits * unit));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(mark.adjusted(-radius / 2, -radius / 2, radius / 2, radius / 2));
        }
    }
    painter.restore();
}

} // namespace quelm
