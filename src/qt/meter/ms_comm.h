#pragma once
// CMSComm: the serial control on QSerialPort. It offers the operations the link
// logic needs and raises one receive event with everything waiting once 50 or
// more bytes are there, whatever chunks the driver delivers.

#include "core/meter/link_port.h"
#include "core/meter/serial_device_naming.h"

#include <QObject>
#include <QSerialPort>
#include <QString>

#include <optional>
#include <string>

namespace quelm {

class CMSComm final : public QObject, public LinkPort {
    Q_OBJECT

public:
    // Most bytes kept waiting; the driver's buffer holds the rest until the
    // link reads. The link reads everything at each event, so this is never
    // reached in normal running; it bounds memory when nobody reads.
    static constexpr qint64 kMaxWaitingBytes = 4096;

    explicit CMSComm(SerialDeviceNaming naming, QObject* parent = nullptr);

    // The naming of this system: COMn on Windows, /dev/tty... on Linux.
    static SerialDeviceNaming systemNaming(std::optional<std::string> deviceOverride);

    void setCommPort(int portNumber) override { portNumber_ = portNumber; }
    void setLineSettings(const SerialLineSettings& settings) override;
    void discardInput() override;
    bool isOpen() const override { return port_.isOpen(); }
    Status open() override;
    void close() override;
    Status write(std::span<const std::uint8_t> bytes) override;
    std::vector<std::uint8_t> readAll() override;
    CommEvent commEvent() const override { return event_; }

    const SerialDeviceNaming& naming() const { return naming_; }
    // A device used by its name instead of any port number from the next open on; none goes
    // back to the port numbers.
    void setDeviceOverride(std::optional<std::string> device) {
        naming_.setDeviceOverride(std::move(device));
    }
    // The device of the last open.
    QString device() const { return device_; }

signals:
    // The receive event: data waiting (CommEvent::Receive) or a line error.
    void commEventRaised();
    void portOpened(const QString& device);

private:
    void onReadyRead();
    void onErrorOccurred(QSerialPort::SerialPortError error);
    void applySettings();
    // Why the open just made failed, for the user.
    Status whyOpenFailed() const;
    void raise(CommEvent event);

    QSerialPort port_;
    SerialDeviceNaming naming_;
    int portNumber_ = 1;
    SerialLineSettings settings_ = kMeterLineSettings;
    CommEvent event_ = CommEvent::None;
    QString device_;
};

} // namespace quelm
