#pragma once
// One of the nine keys on the meter panel: a button drawn with its own picture
// at its fixed place, which reports when it goes down and when it is double-clicked.

#include "core/meter/meter_key_places.h"

#include <QAbstractButton>

namespace quelm {

class CMeterKeyButton : public QAbstractButton {
    Q_OBJECT
public:
    CMeterKeyButton(MeterKey key, QWidget* parent);

    MeterKey key() const { return key_; }
    QSize sizeHint() const override;

signals:
    // The key went down: pressed, or the pointer came back onto it while held.
    void keyDown(quelm::MeterKey key);
    void keyDoubleClicked(quelm::MeterKey key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void wentDown();

    MeterKey key_;
};

} // namespace quelm
