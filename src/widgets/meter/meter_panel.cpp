#include "widgets/meter/meter_panel.h"

#include "core/meter/link_port.h"
#include "core/meter/port_writer.h"
#include "qt/meter/meter_picture_draw.h"
#include "widgets/meter/meter_key_button.h"

#include <QMessageBox>
#include <QPainter>

namespace quelm {

CMeterPanel::CMeterPanel(QWidget* parent) : QFrame(parent), picture_(meterPicture()) {
    setObjectName(QStringLiteral("meterPanel"));
    // The sunken client edge of the panel.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAttribute(Qt::WA_OpaquePaintEvent);

    // Keys sit at their places in the client area, inside the edge.
    const QPoint origin = contentsRect().topLeft();
    for (const MeterKeyPlace& def : meterKeyPlaces()) {
        auto* button = new CMeterKeyButton(def.key, this);
        button->move(origin + QPoint(def.x, def.y));
        connect(button, &CMeterKeyButton::keyDown, this, &CMeterPanel::keyDown);
        connect(button, &CMeterKeyButton::keyDoubleClicked, this, &CMeterPanel::keyDoubleClicked);
        keys_.push_back(button);
    }

    blinkTimer_.setInterval(AreaDigitBlink::kPeriodMs);
    connect(&blinkTimer_, &QTimer::timeout, this, &CMeterPanel::blinkTick);

    // Shown once the key's mouse press is over, so the box does not hold the key down.
    reportError_ = [this](const QString& message) {
        QTimer::singleShot(0, this, [this, message] {
            QMessageBox::critical(window(), QStringLiteral("Quelm"), message);
        });
    };
}

QRect CMeterPanel::displayRect() const {
    return meter_display::kDisplayArea.translated(contentsRect().topLeft());
}

void CMeterPanel::showReading(const MeterReading& reading) {
    // A frame that changes nothing on the display needs no repaint; a hidden
    // blinking digit still comes back with the frame, as a repaint would do.
    if (reading.texts == state_.texts && reading.backlight == state_.backlight &&
        reading.areaDigit == areaDigit_ && !blink_.digitHidden()) {
        return;
    }
    state_.texts = reading.texts;
    state_.backlight = reading.backlight;
    areaDigit_ = reading.areaDigit;
    blink_.repainted();
    update(displayRect());
}

std::optional<DisplayCell> CMeterPanel::blinkCell() const {
    if (!blink_.digitHidden()) {
        return std::nullopt;
    }
    return areaDigitCell(state_.texts.mainValue, areaDigit_);
}

void CMeterPanel::blinkTick() {
    blink_.tick();
    if (blink_.digitHidden()) {
        const DisplayCell c = areaDigitCell(state_.texts.mainValue, areaDigit_);
        update(QRect(c.x, c.y, c.width, c.height).translated(contentsRect().topLeft()));
    } else {
        update(displayRect());
    }
}

void CMeterPanel::paintEvent(QPaintEvent* event) {
    state_.offline = offline_ && offline_();
    state_.hiddenDigit = blinkCell();
    {
        QPainter painter(this);
        painter.setClipRect(contentsRect());
        painter.translate(contentsRect().topLeft());
        // The meter picture tiles the panel from its top-left corner, around the
        // display, which covers its own area in a solid colour. A frame repaints
        // the display alone and so lays no picture: a tiled fill that tall is
        // split over Qt's thread pool, which would wake two threads at every frame.
        const QRect client(QPoint(0, 0), contentsRect().size());
        painter.save();
        painter.setClipRegion(QRegion(client) - meter_display::kDisplayArea, Qt::IntersectClip);
        painter.fillRect(client, QBrush(picture_));
        painter.restore();
        displayPainter_.draw(painter, state_, contentsRect().size());
    }
    if (areaBlinkRuns(state_.offline, state_.texts.mode)) {
        blinkTimer_.start();
    } else {
        blinkTimer_.stop();
    }
    QFrame::paintEvent(event);
}

void CMeterPanel::send(const CommandPacket& packet) {
    const Status written =
        writer_ ? writer_->writePacket(packet) : Status::failure(kPortNotOpenText);
    if (!written.ok() && reportError_) {
        reportError_(QString::fromStdString(written.reason()));
    }
}

void CMeterPanel::keyDown(MeterKey key) {
    send(pressPacket(key));
}

void CMeterPanel::keyDoubleClicked(MeterKey key) {
    if (const auto packet = doubleClickPacket(key)) {
        send(*packet);
    }
}

} // namespace quelm
