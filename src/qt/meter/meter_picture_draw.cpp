/*
 * Renders the still image of the meter (body, face plate, sensor head, display bezel, key wells
 * and face labels) into a fixed-size image once, through meterPicture. Keys are drawn separately
 * by drawMeterKeyPicture, in each key's own coordinates and in a pressed or released look, so they
 * can be repainted over the picture. The key wells and the display bezel are laid out from
 * meterKeyPlaces and meter_display::kDisplayArea, so they line up with the keys and the display
 * painter.
 */
#include "qt/meter/meter_picture_draw.h"

#include "qt/meter/meter_display_draw.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace quelm {
namespace {

using namespace meter_picture;

const QColor kBackdrop(0xD9, 0xDA, 0xD4);
const QColor kBodyLight(0x4A, 0x5A, 0x6B);
const QColor kBodyDark(0x26, 0x31, 0x3C);
const QColor kFacePlate(0x35, 0x42, 0x50);
const QColor kBezel(0x14, 0x18, 0x1C);
const QColor kKeyWell(0x22, 0x2B, 0x34);
const QColor kKeyLight(0xF2, 0xF0, 0xE6);
const QColor kKeyDark(0xB8, 0xB5, 0xA8);
const QColor kKeyText(0x22, 0x22, 0x22);
const QColor kPowerRed(0xC8, 0x28, 0x28);
const QColor kLabelText(0xE8, 0xEC, 0xF0);

const QRectF kBody(34, 46, 158, 548);
const QRectF kFace(42, 104, 142, 478);

void drawBody(QPainter& p) {
    // The horizontal gradient is dark at both edges and lightest 35% of the way across.
    QLinearGradient shade(kBody.topLeft(), kBody.topRight());
    shade.setColorAt(0.0, kBodyDark);
    shade.setColorAt(0.35, kBodyLight);
    shade.setColorAt(1.0, kBodyDark);
    p.setPen(QPen(QColor(0x10, 0x14, 0x18), 2));
    p.setBrush(shade);
    p.drawRoundedRect(kBody, 30, 30);

    p.setPen(Qt::NoPen);
    p.setBrush(kFacePlate);
    p.drawRoundedRect(kFace, 12, 12);
}

void drawSensorHead(QPainter& p) {
    // The infrared lens and the temperature port on the meter's top edge.
    QRadialGradient lens(QPointF(150, 74), 12);
    lens.setColorAt(0.0, QColor(0x9A, 0x3A, 0x2A));
    lens.setColorAt(0.7, QColor(0x3A, 0x10, 0x0C));
    lens.setColorAt(1.0, kBezel);
    p.setBrush(lens);
    p.setPen(QPen(kBezel, 2));
    p.drawEllipse(QPointF(150, 74), 12, 12);

    p.setBrush(kBezel);
    p.setPen(Qt::NoPen);
    // Five slots, 5 px wide and 10 px apart, starting at x = 62.
    for (int i = 0; i < 5; ++i) {
        p.drawRoundedRect(QRectF(62 + i * 10, 62, 5, 26), 2, 2);
    }
}

void drawDisplayBezel(QPainter& p) {
    // The bezel grows 7 px out at the left and top and 8 px at the right and bottom around the
    // display area. The unlit display colour is then filled inside it.
    const QRectF bezel = QRectF(meter_display::kDisplayArea).adjusted(-7, -7, 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(kBezel);
    p.drawRoundedRect(bezel, 6, 6);
    p.fillRect(meter_display::kDisplayArea, meter_display::kUnlitColor);
}

void drawKeyWells(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kKeyWell);
    for (const MeterKeyPlace& k : meterKeyPlaces()) {
        // Each well is 2 px larger than its key on every side, so a dark rim shows around the key
        // drawn on top.
        p.drawRoundedRect(QRectF(k.x - 2, k.y - 2, k.width + 4, k.height + 4), 5, 5);
    }
}

void drawFaceLabels(QPainter& p) {
    QFont font("Liberation Sans");
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kLabelText);
    p.drawText(QRectF(kFace.left(), 540, kFace.width(), 12), Qt::AlignHCenter,
               QStringLiteral("THERMO-ANEMOMETER"));
    p.drawText(QRectF(kFace.left(), 366, kFace.width(), 12), Qt::AlignHCenter,
               QStringLiteral("UNIT / MODE"));
    p.setPen(kPowerRed);
    p.drawText(QRectF(100, 500, 36, 10), Qt::AlignRight, QStringLiteral("OFF"));
}

const char* keyLabel(MeterKey key) {
    switch (key) {
    case MeterKey::UpperMaxMin:
    case MeterKey::LowerMaxMin:
        // The newline makes the label two centred lines when drawn with Qt::AlignCenter.
        return "MAX\nMIN";
    case MeterKey::Average:
        return "AVG";
    case MeterKey::UpperHold:
    case MeterKey::LowerHold:
        return "HOLD";
    case MeterKey::IrTemp:
        return "IR";
    case MeterKey::Units:
        return "UNITS";
    case MeterKey::Area:
        return "AREA";
    case MeterKey::PowerOff:
        return "";
    }
    // Reached only for values outside the listed enumerators.
    return "";
}

bool isRoundKey(MeterKey key) {
    return key == MeterKey::Average || key == MeterKey::UpperHold || key == MeterKey::PowerOff;
}

void drawPowerSymbol(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    const qreal radius = r.width() * 0.26;
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree: the arc starts at 120° and sweeps 300°, leaving
    // a 60° gap at the top, where the vertical stroke runs from just above the arc to the centre.
    p.drawArc(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), 120 * 16, 300 * 16);
    p.drawLine(QPointF(c.x(), c.y() - radius - 1.5), QPointF(c.x(), c.y()));
}

} // namespace

QImage meterPicture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(kBackdrop);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawBody(p);
    drawSensorHead(p);
    drawDisplayBezel(p);
    drawKeyWells(p);
    drawFaceLabels(p);
    return image;
}

void drawMeterKeyPicture(QPainter& p, MeterKey key, bool pressed) {
    const MeterKeyPlace& def = meterKeyPlace(key);
    // The half-pixel inset puts the 1 px outline on pixel centres inside the key's width × height.
    const QRectF r(0.5, 0.5, def.width - 1.0, def.height - 1.0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const bool power = key == MeterKey::PowerOff;
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    const QColor light = power ? kPowerRed.lighter(130) : kKeyLight;
    const QColor dark = power ? kPowerRed.darker(130) : kKeyDark;
    // Pressing reverses the gradient, dark at the top, and the label below shifts down 1 px.
    face.setColorAt(0.0, pressed ? dark : light);
    face.setColorAt(1.0, pressed ? light.darker(115) : dark);
    p.setBrush(face);
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    if (isRoundKey(key)) {
        p.drawEllipse(r);
    } else {
        p.drawRoundedRect(r, 4, 4);
    }
    // The power key shows its symbol instead of a label, so its empty keyLabel is never drawn.
    if (power) {
        drawPowerSymbol(p, r);
    } else {
        QFont font("Liberation Sans");
        font.setPixelSize(7);
        font.setBold(true);
        p.setFont(font);
        p.setPen(kKeyText);
        p.drawText(r.translated(0, pressed ? 1 : 0), Qt::AlignCenter,
                   QString::fromLatin1(keyLabel(key)));
    }
    p.restore();
}

} // namespace quelm
