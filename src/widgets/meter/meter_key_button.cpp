/*
 * Draws one meter key as a button at the place its MeterKeyPlace gives, and turns Qt's press
 * tracking into keyDown and keyDoubleClicked signals. The press and move handlers compare isDown()
 * before and after the base handler, so keyDown fires once for each up-to-down change. The cursor
 * is the pointing hand while the key is down and is cleared on release.
 */
#include "widgets/meter/meter_key_button.h"

#include "qt/meter/meter_picture_draw.h"

#include <QMouseEvent>
#include <QPainter>

namespace quelm {

CMeterKeyButton::CMeterKeyButton(MeterKey key, QWidget* parent)
    : QAbstractButton(parent), key_(key) {
    const MeterKeyPlace& def = meterKeyPlace(key);
    setObjectName(QString::fromLatin1(def.name));
    setAccessibleName(QString::fromLatin1(def.name));
    // Clicking a key never moves keyboard focus onto it.
    setFocusPolicy(Qt::NoFocus);
    setGeometry(def.x, def.y, def.width, def.height);
}

QSize CMeterKeyButton::sizeHint() const {
    const MeterKeyPlace& def = meterKeyPlace(key_);
    return {def.width, def.height};
}

void CMeterKeyButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawMeterKeyPicture(painter, key_, isDown());
}

void CMeterKeyButton::wentDown() {
    setCursor(Qt::PointingHandCursor);
    emit keyDown(key_);
}

void CMeterKeyButton::mousePressEvent(QMouseEvent* event) {
    const bool wasDown = isDown();
    QAbstractButton::mousePressEvent(event);
    // Only an up-to-down change counts, so a move while the key stays down emits nothing.
    if (!wasDown && isDown()) {
        wentDown();
    }
}

void CMeterKeyButton::mouseMoveEvent(QMouseEvent* event) {
    const bool wasDown = isDown();
    QAbstractButton::mouseMoveEvent(event);
    if (!wasDown && isDown()) {
        wentDown();
    }
}

void CMeterKeyButton::mouseReleaseEvent(QMouseEvent* event) {
    QAbstractButton::mouseReleaseEvent(event);
    unsetCursor();
}

void CMeterKeyButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double-click presses the key again, then reports the double-click.
    mousePressEvent(event);
    // A double-click with another button still goes through the press handler but emits no
    // double-click signal.
    if (event->button() == Qt::LeftButton) {
        emit keyDoubleClicked(key_);
    }
}

} // namespace quelm
