#pragma once
// The meter panel: the picture of the meter with a live replica of its display
// and the nine keys that operate the meter from the computer.

#include "core/meter/area_digit_blink.h"
#include "core/meter/meter_key_places.h"
#include "core/meter/reading_sinks.h"
#include "qt/meter/meter_display_draw.h"

#include <QFrame>
#include <QImage>
#include <QTimer>

#include <functional>
#include <vector>

namespace quelm {

class CMeterKeyButton;
class PortWriter;

class CMeterPanel : public QFrame, public MeterDisplaySink {
    Q_OBJECT
public:
    using OfflineSource = std::function<bool()>;
    using ErrorReporter = std::function<void(const QString& message)>;

    explicit CMeterPanel(QWidget* parent);

    // Where the keys write their packets; none means the port is not open.
    void setPortWriter(PortWriter* writer) { writer_ = writer; }
    // Tells whether the meter is offline; read at every paint.
    void setOfflineSource(OfflineSource source) { offline_ = std::move(source); }
    // How a refused key write is reported; a message box by default.
    void setErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }

    void showReading(const MeterReading& reading) override;

    // The display area in this widget's coordinates.
    QRect displayRect() const;
    const MeterDisplayState& displayState() const { return state_; }
    bool blinkActive() const { return blinkTimer_.isActive(); }
    const std::vector<CMeterKeyButton*>& keys() const { return keys_; }

    // One tick of the area digit blink; the 200 ms timer calls it.
    void blinkTick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void send(const CommandPacket& packet);
    void keyDown(MeterKey key);
    void keyDoubleClicked(MeterKey key);
    std::optional<DisplayCell> blinkCell() const;

    QImage picture_;
    MeterDisplayState state_;
    MeterDisplayPainter displayPainter_;
    int areaDigit_ = 0;
    AreaDigitBlink blink_;
    QTimer blinkTimer_;
    std::vector<CMeterKeyButton*> keys_;
    PortWriter* writer_ = nullptr;
    OfflineSource offline_;
    ErrorReporter reportError_;
};

} // namespace quelm
