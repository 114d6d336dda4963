/*
 * Draws a two-half arrow button and turns input into steps of +1 or -1. A press emits a step at
 * once and starts the repeat timer with the longer delay. Each timeout switches to the shorter
 * interval and steps again until release. Up and Down keys in the buddy field step too and are
 * consumed there.
 */
#include "widgets/alarms/spin_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace quelm {

namespace {
constexpr int kUp = +1;
constexpr int kDown = -1;
constexpr int kArrowInset = 3;
} // namespace

CSpinButton::CSpinButton(QWidget* parent) : QWidget(parent) {
    connect(&repeat_, &QTimer::timeout, this, &CSpinButton::repeatStep);
}

void CSpinButton::setBuddy(QWidget* buddy) {
    buddy->installEventFilter(this);
}

QRect CSpinButton::upHalf() const {
    return QRect(0, 0, width(), height() / 2);
}

// The lower half takes the odd pixel: a height of 13 gives an upper half of 6 and a lower half of
// 7 starting at 6.
QRect CSpinButton::downHalf() const {
    return QRect(0, height() / 2, width(), height() - height() / 2);
}

void CSpinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const struct {
        QRect rect;
        int delta;
        QStyle::PrimitiveElement arrow;
    } halves[] = {{upHalf(), kUp, QStyle::PE_IndicatorArrowUp},
                  {downHalf(), kDown, QStyle::PE_IndicatorArrowDown}};
    for (const auto& half : halves) {
        QStyleOptionButton bevel;
        bevel.initFrom(this);
        bevel.rect = half.rect;
        // Only the half being held, whose delta matches heldDelta_, is drawn sunken.
        bevel.state |= heldDelta_ == half.delta ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &bevel, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = half.rect.adjusted(kArrowInset, 1, -kArrowInset, -1);
        style()->drawPrimitive(half.arrow, &arrow, &painter, this);
    }
}

void CSpinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Any point outside the upper half counts as down.
    heldDelta_ = upHalf().contains(event->position().toPoint()) ? kUp : kDown;
    update();
    emit stepped(heldDelta_);
    repeat_.start(kRepeatDelayMs);
}

void CSpinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    repeat_.stop();
    heldDelta_ = 0;
    update();
}

void CSpinButton::repeatStep() {
    // The first timeout comes after kRepeatDelayMs; restarting here makes the rest come every
    // kRepeatIntervalMs.
    repeat_.start(kRepeatIntervalMs);
    emit stepped(heldDelta_);
}

bool CSpinButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            emit stepped(key == Qt::Key_Up ? kUp : kDown);
            // Returning true keeps the key from reaching the field.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quelm
