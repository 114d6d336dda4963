/*
 * Wraps a QSerialPort as the link's port. open() picks the device through the naming, from the
 * port number or an override, applies the stored line settings and opens it read-write. A failed
 * open is sorted from Qt's error and the device's permissions into a Status carrying a text for
 * the user. Incoming bytes raise a Receive event once enough are waiting, and the link then takes
 * them all with readAll(). Line errors raise LineError, and a resource error also closes the port.
 * event_ holds the last event raised; slots read it through commEvent() after the signal.
 */
#include "qt/meter/ms_comm.h"

#include "core/meter/port_open_failure.h"

#include <QFileInfo>

namespace quelm {

namespace {

// Maps the link's parity onto Qt's. None, and any value not named here, falls through to NoParity.
QSerialPort::Parity qtParity(Parity parity) {
    switch (parity) {
    case Parity::Even:
        return QSerialPort::EvenParity;
    case Parity::Odd:
        return QSerialPort::OddParity;
    case Parity::Mark:
        return QSerialPort::MarkParity;
    case Parity::Space:
        return QSerialPort::SpaceParity;
    case Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

// Maps stop bits onto Qt's. One, and any value not named here, falls through to OneStop.
QSerialPort::StopBits qtStopBits(StopBits stopBits) {
    switch (stopBits) {
    case StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case StopBits::Two:
        return QSerialPort::TwoStop;
    case StopBits::One:
        break;
    }
    return QSerialPort::OneStop;
}

// Rebuilds a Unix-style mode from Qt's permission flags, one octal bit per flag. For example,
// owner read and write plus group read gives 0400|0200|040 = 0640. The mode is returned with the
// owner's and group's names.
DeviceAccess deviceAccess(const QFileInfo& device) {
    const QFileDevice::Permissions p = device.permissions();
    unsigned bits = 0;
    const std::pair<QFileDevice::Permission, unsigned> map[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200},
        {QFileDevice::ExeOwner, 0100},  {QFileDevice::ReadGroup, 040},
        {QFileDevice::WriteGroup, 020}, {QFileDevice::ExeGroup, 010},
        {QFileDevice::ReadOther, 04},   {QFileDevice::WriteOther, 02},
        {QFileDevice::ExeOther, 01}};
    for (const auto& [permission, bit] : map) {
        if (p.testFlag(permission)) {
            bits |= bit;
        }
    }
    return {device.owner().toStdString(), device.group().toStdString(), bits};
}

// Only a missing device and a permission error get their own kinds. Every other Qt error becomes
// Other.
FailureKind classify(QSerialPort::SerialPortError error, const QFileInfo& device) {
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return FailureKind::NotFound;
    case QSerialPort::PermissionError:
#ifdef Q_OS_WIN
        // Windows answers "access denied" for a port another program holds.
        return FailureKind::InUse;
#else
        // A device we may read and write but not open is held by someone else
        // (exclusive mode or a lock file).
        return device.isReadable() && device.isWritable() ? FailureKind::InUse
                                                          : FailureKind::AccessDenied;
#endif
    default:
        return FailureKind::Other;
    }
}

} // namespace

// readyRead drives the receive event and errorOccurred drives the line-error event. Both arrive
// only through the event loop.
CMSComm::CMSComm(SerialDeviceNaming naming, QObject* parent)
    : QObject(parent), naming_(std::move(naming)) {
    port_.setReadBufferSize(kMaxWaitingBytes);
    connect(&port_, &QSerialPort::readyRead, this, &CMSComm::onReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &CMSComm::onErrorOccurred);
}

// The existence probe lets the naming test candidate device paths on this machine. The override is
// stored in the naming and is used from the next open.
SerialDeviceNaming CMSComm::systemNaming(std::optional<std::string> deviceOverride) {
#ifdef Q_OS_WIN
    constexpr SerialPlatform platform = SerialPlatform::Windows;
#else
    constexpr SerialPlatform platform = SerialPlatform::Linux;
#endif
    SerialDeviceNaming naming(platform, [](const std::string& path) {
        return QFileInfo::exists(QString::fromStdString(path));
    });
    naming.setDeviceOverride(std::move(deviceOverride));
    return naming;
}

// The settings are kept as well as applied, because open() applies them again after naming the
// device.
void CMSComm::setLineSettings(const SerialLineSettings& settings) {
    settings_ = settings;
    applySettings();
}

void CMSComm::applySettings() {
    port_.setBaudRate(settings_.baudRate);
    port_.setParity(qtParity(settings_.parity));
    // The count goes straight into Qt's enum, whose values are the bit counts themselves, so
    // dataBits must be 5 to 8.
    port_.setDataBits(static_cast<QSerialPort::DataBits>(settings_.dataBits));
    port_.setStopBits(qtStopBits(settings_.stopBits));
    // Flow control is always off, whatever the settings say.
    port_.setFlowControl(QSerialPort::NoFlowControl);
}

// Only bytes waiting on input are dropped, and on a closed port this does nothing.
void CMSComm::discardInput() {
    if (port_.isOpen()) {
        port_.clear(QSerialPort::Input);
    }
}

// An open port returns success without rereading the device or the settings, so a new port number
// or override takes effect only after close(). event_ is reset so no event from an earlier session
// is seen after the open.
Status CMSComm::open() {
    if (port_.isOpen()) {
        return Status::success();
    }
    device_ = QString::fromStdString(naming_.deviceForPort(portNumber_));
    port_.setPortName(device_);
    applySettings();
    event_ = CommEvent::None;
    // The reason is read before clearError(), which would reset port_.error() to NoError.
    if (!port_.open(QIODevice::ReadWrite)) {
        Status failure = whyOpenFailed();
        port_.clearError();
        return failure;
    }
    emit portOpened(device_);
    return Status::success();
}

// Relies on device_ and port_.error() as the failed open left them, so it is meaningful only right
// after that open.
Status CMSComm::whyOpenFailed() const {
    const QFileInfo info(device_);
    const FailureKind kind = classify(port_.error(), info);
    return Status::failure(kind,
                           describePortOpenFailure(kind, device_.toStdString(), deviceAccess(info),
                                                   port_.errorString().toStdString()));
}

void CMSComm::close() {
    if (port_.isOpen()) {
        port_.close();
    }
}

// A write on a closed port fails with kPortNotOpenText. A write that takes fewer bytes than given
// also counts as a failure.
Status CMSComm::write(std::span<const std::uint8_t> bytes) {
    if (!port_.isOpen()) {
        return Status::failure(kPortNotOpenText);
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (port_.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        return Status::failure("The serial port did not take the bytes: " +
                               port_.errorString().toStdString());
    }
    // Hand the bytes to the driver now rather than at the next turn of the event loop.
    port_.flush();
    return Status::success();
}

// Takes every byte in Qt's buffer at once. This empties the buffer, so the next threshold check
// counts only new bytes.
std::vector<std::uint8_t> CMSComm::readAll() {
    const QByteArray waiting = port_.readAll();
    return {waiting.begin(), waiting.end()};
}

// Chunks pile up until the bytes waiting reach kReceiveThreshold. With a threshold of 50, chunks
// of 32 and 20 give no event and then one event at 52. While nobody reads, every later chunk
// raises Receive again.
void CMSComm::onReadyRead() {
    if (port_.bytesAvailable() >= static_cast<qint64>(kReceiveThreshold)) {
        raise(CommEvent::Receive);
    }
}

// An error on a closed port, such as one from a failed open, is left for open() to report. Any
// other error is cleared so it is not reported again, and then it becomes one LineError event.
void CMSComm::onErrorOccurred(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || !port_.isOpen()) {
        return; // open failures are reported by open()
    }
    if (error == QSerialPort::ResourceError) {
        // The device is gone (USB pulled, pty closed): the port would report this
        // again at every turn of the event loop. The watchdog reopens it.
        port_.close();
    }
    port_.clearError();
    raise(CommEvent::LineError);
}

// event_ is set before the signal so that a slot calling commEvent() sees this event. It stays
// until the next raise or open.
void CMSComm::raise(CommEvent event) {
    event_ = event;
    emit commEventRaised();
}

} // namespace quelm
