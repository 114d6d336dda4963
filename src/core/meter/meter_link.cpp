/*
 * Keeps the port choice and link health as flags. Each watchdog tick checks the current port's
 * noFrame flag, which frameArrived clears, then sets it again, so a period without a frame
 * triggers the offline sequence and a reopen. Port choices close and reopen the port and reset
 * these flags. keepAliveTick answers only periods that saw a frame. Open failures reach the
 * listener through noteOpen, which holds back repeats of the same reason.
 */
#include "core/meter/meter_link.h"

namespace quelm {

namespace {

constexpr std::array<std::uint8_t, 1> kKeepAlive{kKeepAliveByte};

bool isFixedPort(int n) {
    return n >= MeterLink::kFirstPort && n <= MeterLink::kFixedPortCount;
}

} // namespace

// For example, 9 stays 9, while 0 or 17 become port 1.
int MeterLink::acceptedPortNumber(int storedPortNumber) {
    return storedPortNumber >= kFirstPort && storedPortNumber <= kLastPort ? storedPortNumber
                                                                           : kDefaultPort;
}

// The current port's flag starts set, so the first watchdog tick without any frame already reopens
// the port.
MeterLink::MeterLink(LinkPort& port, int storedPortNumber)
    : port_(port), portNumber_(acceptedPortNumber(storedPortNumber)) {
    markOnly(portNumber_);
    portEnables_.fill(true);
    noFrame_[static_cast<std::size_t>(portNumber_)] = true;
}

void MeterLink::openPort() {
    port_.setCommPort(portNumber_);
    port_.setLineSettings(kMeterLineSettings);
    port_.discardInput();
    const CommandPacket start = startCommandPacket();
    if (!port_.isOpen()) {
        // A port that does not open is tried again at the watchdog's reopen.
        noteOpen(port_.open());
    }
    // A start command that does not go out is sent again at the watchdog's reopen.
    static_cast<void>(port_.write(start));
}

void MeterLink::closePort() {
    if (port_.isOpen()) {
        port_.close();
    }
}

void MeterLink::selectFixedPort(int n) {
    if (!isFixedPort(n)) {
        return;
    }
    closePort();
    portNumber_ = n;
    openPort();
    clearNoFrameFlags();
    noFrame_[static_cast<std::size_t>(n)] = true;
    markOnly(n);
    if (listener_) {
        listener_->portChanged();
    }
}

int MeterLink::otherPortDialogValue() const {
    return portNumber_ >= kFirstOtherPort ? portNumber_ : kFirstOtherPort;
}

// Unlike the fixed choices, all four COM marks are cleared, because the chosen port has no fixed
// menu item.
bool MeterLink::selectOtherPort(unsigned long value) {
    if (value < static_cast<unsigned long>(kFirstOtherPort) ||
        value > static_cast<unsigned long>(kLastPort)) {
        return false;
    }
    clearNoFrameFlags();
    portNumber_ = static_cast<int>(value);
    noFrame_[value] = true;
    closePort();
    openPort();
    portMarks_.fill(false);
    if (listener_) {
        listener_->portChanged();
    }
    return true;
}

void MeterLink::reopenPort() {
    clearNoFrameFlags();
    noFrame_[static_cast<std::size_t>(portNumber_)] = true;
    closePort();
    openPort();
    if (listener_) {
        listener_->portChanged();
    }
}

// The flag is cleared at each tick, so one keep-alive byte goes out for each tick that followed at
// least one frame.
void MeterLink::keepAliveTick() {
    if (frameSinceTick_) {
        static_cast<void>(port_.write(kKeepAlive)); // a failed write is dropped
    }
    frameSinceTick_ = false;
}

std::optional<std::vector<std::uint8_t>> MeterLink::receiveEvent() {
    if (port_.commEvent() != CommEvent::Receive) {
        port_.discardInput();
        return std::nullopt;
    }
    return port_.readAll();
}

// A flag still set means no frameArrived since the last tick. The steps run in order: alarms
// cleared, meter offline, port commands enabled, recording stopped, port reopened, then linkLost.
// The flag is set again afterwards in either case.
void MeterLink::watchdogTick() {
    const auto current = static_cast<std::size_t>(portNumber_);
    if (noFrame_[current]) {
        if (listener_) {
            listener_->clearAlarms();
        }
        meterOffline_ = true;
        setPortCommandsEnabled(true);
        if (listener_) {
            listener_->stopRecording();
        }
        closePort();
        openPort();
        if (listener_) {
            listener_->linkLost();
        }
    }
    noFrame_[current] = true;
}

Status MeterLink::sendCommand(const CommandPacket& packet) {
    return port_.write(packet);
}

// Port commands are disabled while frames arrive, and the watchdog enables them again when frames
// stop.
void MeterLink::frameArrived() {
    frameSinceTick_ = true;
    meterOffline_ = false;
    setPortCommandsEnabled(false);
    noFrame_[static_cast<std::size_t>(portNumber_)] = false;
}

bool MeterLink::portMarked(int n) const {
    return isFixedPort(n) && portMarks_[static_cast<std::size_t>(n - 1)];
}

bool MeterLink::portCommandEnabled(int n) const {
    return isFixedPort(n) && portEnables_[static_cast<std::size_t>(n - 1)];
}

bool MeterLink::noFrame(int port) const {
    return port >= 0 && static_cast<std::size_t>(port) < kNoFrameTableSize &&
           noFrame_[static_cast<std::size_t>(port)];
}

void MeterLink::markOnly(int n) {
    portMarks_.fill(false);
    if (isFixedPort(n)) {
        portMarks_[static_cast<std::size_t>(n - 1)] = true;
    }
}

void MeterLink::setPortCommandsEnabled(bool enabled) {
    portEnables_.fill(enabled);
    otherPortEnabled_ = enabled;
}

void MeterLink::clearNoFrameFlags() {
    noFrame_.fill(false);
}

// The reason is compared before it is overwritten. A second failure with the same reason is not
// told, while a success in between resets this. So fail A, fail A, open, fail A tells the listener
// twice.
void MeterLink::noteOpen(Status opened) {
    const bool toldAlready = !lastOpen_ && lastOpen_.reason() == opened.reason();
    lastOpen_ = std::move(opened);
    if (!lastOpen_ && !toldAlready && listener_) {
        listener_->portOpenFailed(lastOpen_);
    }
}

} // namespace quelm
