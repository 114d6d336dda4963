/*
 * Draws the program's icon with QPainter primitives scaled to a square of the given size: a
 * gradient body, a display with a reading line, and a bladed vane disc above it. paintProgramIcon
 * does the drawing inside save and restore. programIconPixmap paints it onto a transparent pixmap.
 * programIcon collects one pixmap for each size in kIconSizes into a single QIcon.
 */
#include "qt/resources/program_icon_draw.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace quelm {
namespace {

// Each size is painted on its own, so small icons are drawn at their size rather than shrunk from
// a large one.
constexpr std::array kIconSizes{16, 24, 32, 48, 64, 128};
constexpr double kPi = 3.14159265358979323846;

void drawVane(QPainter& p, QPointF centre, double radius) {
    p.setPen(QPen(QColor(0x1B, 0x2A, 0x38), radius * 0.08));
    p.setBrush(QColor(0xE6, 0xEE, 0xF4));
    p.drawEllipse(centre, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2A, 0x8C, 0xC8));
    for (int blade = 0; blade < 3; ++blade) {
        // The blades are a third of a turn apart, at 0, 120 and 240 degrees. Each is a 50-degree
        // wedge from the centre, out to 85% of the radius.
        const double a = blade * 2 * kPi / 3;
        QPainterPath path(centre);
        path.arcTo(QRectF(centre.x() - radius * 0.85, centre.y() - radius * 0.85, radius * 1.7,
                          radius * 1.7),
                   a * 180 / kPi, 50);
        path.closeSubpath();
        p.drawPath(path);
    }
    p.setBrush(QColor(0x1B, 0x2A, 0x38));
    p.drawEllipse(centre, radius * 0.16, radius * 0.16);
}

} // namespace

void paintProgramIcon(QPainter& p, int size) {
    // Saving and restoring leaves the caller's pen, brush and render hints as they were.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;

    // The meter's body.
    QLinearGradient body(QPointF(0, 0), QPointF(s, 0));
    body.setColorAt(0.0, QColor(0x26, 0x31, 0x3C));
    body.setColorAt(0.4, QColor(0x4A, 0x5A, 0x6B));
    body.setColorAt(1.0, QColor(0x26, 0x31, 0x3C));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(s * 0.22, s * 0.30, s * 0.56, s * 0.68), s * 0.10, s * 0.10);

    // Its display with a reading.
    p.setBrush(QColor(0xAF, 0xEE, 0xEE));
    const QRectF display(s * 0.30, s * 0.58, s * 0.40, s * 0.20);
    p.drawRect(display);
    // At 16 pixels the reading line is left out. At 24 the width would be 0.72, so the one-pixel
    // floor applies.
    if (size >= 24) {
        p.setPen(QPen(QColor(0x10, 0x10, 0x10), std::max(1.0, s * 0.03)));
        const double y = display.center().y();
        p.drawLine(QPointF(display.left() + s * 0.05, y), QPointF(display.right() - s * 0.05, y));
    }

    // The vane is drawn last, so its disc covers the body's top edge at 0.30 of the size, reaching
    // from 0.02 to 0.52.
    drawVane(p, QPointF(s * 0.5, s * 0.27), s * 0.25);
    p.restore();
}

QPixmap programIconPixmap(int size) {
    QPixmap pixmap(size, size);
    // The fill gives the pixmap transparent corners around the rounded body instead of undefined
    // pixels.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    paintProgramIcon(p, size);
    return pixmap;
}

QIcon programIcon() {
    QIcon icon;
    for (int size : kIconSizes) {
        icon.addPixmap(programIconPixmap(size));
    }
    return icon;
}

} // namespace quelm
