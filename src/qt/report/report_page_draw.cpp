/*
 * Draws a ReportPage in page units of a hundredth of an inch with y pointing up.
 * reportPageTransform maps page units to device pixels, and reportPaperExtent maps the paper back
 * into page units. The frame is drawn first, and a frame-only page stops there. Then come the
 * curves, the white masks over them, the upright title and small texts, the dotted grid, and the
 * footer last. The masks hide only the curves, because the text and grid are drawn after them.
 */
#include "qt/report/report_page_draw.h"

#include "core/common/font_row.h"
#include "qt/common/font_row_draw.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPolygon>

namespace quelm {

namespace {

constexpr qreal kUnitsPerInch = 100.0;

const FontRow kTitleFont{"Arial", -kReportTitleFontHeight, 0, 100};
const FontRow kSmallFont{"Arial", -kReportSmallFontHeight, 0, 100};

QColor toColor(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QPen solidPen(Rgb colour, int width) {
    QPen pen(toColor(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(false);
    return pen;
}

QPoint toPoint(PagePoint p) {
    return QPoint(p.x, p.y);
}

// Page y grows upward, so top is above bottom, and normalizing gives QRectF a positive height.
QRectF toRect(const PageRect& r) {
    return QRectF(QPointF(r.left, r.bottom), QPointF(r.right, r.top)).normalized();
}

// Text is placed at its cell's top-left corner in page units but drawn with an
// unflipped transform of the same scale, so it reads the right way up.
void drawUprightText(QPainter& painter, const QTransform& pageToDevice, const QFont& font,
                     const PageText& text) {
    const QPointF at = pageToDevice.map(QPointF(text.topLeft.x, text.topLeft.y));
    // m11 is the x scale, whose size matches the y scale. The flip lives only in m22.
    const qreal scale = pageToDevice.m11();
    painter.setWorldTransform(QTransform(scale, 0, 0, scale, at.x(), at.y()));
    drawTextAtCellTop(painter, font, 0, 0, QString::fromStdString(text.text));
    painter.setWorldTransform(pageToDevice);
}

} // namespace

// For example, a 300-dpi device gives a scale of 3, so page point (100,100) lands 300 pixels right
// of and 300 pixels above the origin on the device.
QTransform reportPageTransform(QPointF originOnDevice, qreal devicePixelsPerInch) {
    const qreal scale = devicePixelsPerInch / kUnitsPerInch;
    return QTransform(scale, 0, 0, -scale, originOnDevice.x(), originOnDevice.y());
}

PageExtent reportPaperExtent(const QRectF& paperOnDevice, const QTransform& pageToDevice) {
    // The inverse maps the paper into page units. Rounding the left and top down and the right and
    // bottom up makes the extent cover the whole paper.
    const QRectF page = pageToDevice.inverted().mapRect(paperOnDevice);
    return PageExtent{qFloor(page.left()), qCeil(page.right()), qFloor(page.top()),
                      qCeil(page.bottom())};
}

void drawReportPage(QPainter& painter, const ReportPage& page, const QTransform& pageToDevice) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setWorldTransform(pageToDevice);
    painter.setBackgroundMode(Qt::TransparentMode);

    painter.setPen(solidPen(kReportFrameColour, kReportFramePenWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(toRect(page.frame));
    if (page.frameOnly) {
        // The painter's saved state must be restored on this early return as well.
        painter.restore();
        return;
    }

    for (const auto& curve : page.curves) {
        QPolygon line;
        line.reserve(static_cast<int>(curve.points.size()));
        for (const auto& p : curve.points) {
            line << toPoint(p);
        }
        painter.setPen(solidPen(curve.colour, kReportCurvePenWidth));
        painter.drawPolyline(line);
    }

    // The masks come after the curves, so their white fill hides the curve parts beneath them.
    for (const auto& mask : page.masks) {
        painter.fillRect(toRect(mask), Qt::white);
    }

    const QFont titleFont = fontFromRow(kTitleFont);
    const QFont smallFont = fontFromRow(kSmallFont);
    painter.setPen(toColor(kReportTextColour));
    drawUprightText(painter, pageToDevice, titleFont, page.title);
    // The legend, axis labels and time marks all use the small font.
    for (const auto* group : {&page.legend, &page.axisLabels, &page.timeMarks}) {
        for (const auto& text : *group) {
            drawUprightText(painter, pageToDevice, smallFont, text);
        }
    }

    // A non-cosmetic pen makes the grid's width scale with the page like every other line.
    QPen grid(toColor(kReportGridColour), kReportGridPenWidth, Qt::DotLine, Qt::FlatCap);
    grid.setCosmetic(false);
    painter.setPen(grid);
    for (const auto& line : page.grid) {
        painter.drawLine(toPoint(line.from), toPoint(line.to));
    }

    // The grid's dotted pen is replaced with the text colour again before the footer.
    painter.setPen(toColor(kReportTextColour));
    drawUprightText(painter, pageToDevice, smallFont, page.footer);
    painter.restore();
}

} // namespace quelm
