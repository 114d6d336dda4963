/*
 * Draws the tool bar's button pictures with QPainter, one function per command, in pixel
 * coordinates on the 20 by 16 icon. painterFor maps a command id to its drawing function.
 * toolBarIcon runs that function on a transparent, antialiased pixmap of kToolBarIconSize and
 * wraps the result in a QIcon. Ids without a function give an empty icon.
 */
#include "qt/resources/tool_bar_icons_draw.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quelm {
namespace {

const QColor kInk(0x20, 0x20, 0x20);

void drawSave(QPainter& p) {
    // Coordinates ending in .5 put one-pixel outlines on pixel centres, so under antialiasing the
    // edges stay one sharp pixel instead of blurring over two.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0x2F, 0x5F, 0xA8));
    p.drawRoundedRect(QRectF(3.5, 1.5, 13, 13), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 1.5, 9, 5));
    p.setBrush(QColor(0xC8, 0xC8, 0xC8));
    p.drawRect(QRectF(6.5, 9.5, 7, 5));
}

void drawOpen(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xE0, 0xB0, 0x40));
    QPainterPath back;
    // The back of the folder has a tab: the outline rises from 3.5 to 5.5 between x 7.5 and 9.5.
    back.moveTo(2.5, 13.5);
    back.lineTo(2.5, 3.5);
    back.lineTo(7.5, 3.5);
    back.lineTo(9.5, 5.5);
    back.lineTo(16.5, 5.5);
    back.lineTo(16.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(0xF6, 0xD0, 0x60));
    QPainterPath front;
    // The front panel is drawn over the back and slants out to x 18.5, so the folder looks open.
    front.moveTo(2.5, 13.5);
    front.lineTo(5.5, 7.5);
    front.lineTo(18.5, 7.5);
    front.lineTo(16.5, 13.5);
    front.closeSubpath();
    p.drawPath(front);
}

void drawRun(QPainter& p) {
    p.setPen(QPen(QColor(0x10, 0x60, 0x10), 1));
    p.setBrush(QColor(0x30, 0xB0, 0x30));
    QPainterPath triangle;
    triangle.moveTo(6.5, 2.5);
    // The tip's y of 8 is midway between 2.5 and 13.5, so the triangle is symmetric about its
    // point.
    triangle.lineTo(15.5, 8);
    triangle.lineTo(6.5, 13.5);
    triangle.closeSubpath();
    p.drawPath(triangle);
}

void drawStop(QPainter& p) {
    p.setPen(QPen(QColor(0x70, 0x10, 0x10), 1));
    p.setBrush(QColor(0xD0, 0x30, 0x30));
    p.drawRect(QRectF(5.5, 3.5, 9, 9));
}

void drawPrint(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 1.5, 9, 6));
    p.setBrush(QColor(0x90, 0x90, 0x98));
    p.drawRoundedRect(QRectF(2.5, 6.5, 15, 6), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 10.5, 9, 4));
    p.setPen(QColor(0x30, 0xC0, 0x30));
    // A single green dot on the printer's body, drawn with a plain colour pen.
    p.drawPoint(15, 8);
}

void drawUndoZoom(QPainter& p) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(0xE8, 0xF4, 0xFF));
    p.drawEllipse(QPointF(8, 7), 5, 5);
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
    // With the lens centred at (8, 7) and radius 5, the handle starts about 5.4 pixels out on the
    // diagonal, just outside the rim, and runs to the corner.
    p.drawLine(QPointF(11.8, 10.8), QPointF(16, 15));
    p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 1.5));
    p.drawLine(QPointF(5.5, 7), QPointF(10.5, 7));
}

void drawHelp(QPainter& p) {
    p.setPen(QPen(QColor(0x1B, 0x3A, 0x80), 1));
    p.setBrush(QColor(0x3A, 0x6E, 0xD8));
    p.drawEllipse(QPointF(10, 8), 7, 7);
    QFont font(QStringLiteral("Liberation Sans"));
    // A pixel size, not a point size, keeps the question mark 11 pixels tall on every screen.
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The 14 by 14 text box runs from (3, 1) to (17, 15), so it is centred on the circle's centre
    // (10, 8).
    p.drawText(QRectF(3, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
}

using Painter = void (*)(QPainter&);

Painter painterFor(CommandId id) {
    switch (id) {
    case cmd::kSave:
        return drawSave;
    case cmd::kOpen:
        return drawOpen;
    case cmd::kRun:
        return drawRun;
    case cmd::kStop:
        return drawStop;
    case cmd::kPrint:
        return drawPrint;
    case cmd::kUndoZoom:
        return drawUndoZoom;
    case cmd::kHelpContents:
        return drawHelp;
    default:
        // Commands without a button get no painter, which toolBarIcon turns into an empty icon.
        return nullptr;
    }
}

} // namespace

QIcon toolBarIcon(CommandId id) {
    const Painter draw = painterFor(id);
    if (!draw) {
        return {};
    }
    QPixmap pixmap(kToolBarIconSize);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    return QIcon(pixmap);
}

} // namespace quelm
