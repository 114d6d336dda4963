/*
 * Wires a MeterSession to the real serial control and two QTimers. The constructor picks the port
 * the session talks through: the control itself, or a TracedLinkPort wrapping it when a trace file
 * is set. Control receive events, keep-alive ticks and watchdog ticks are forwarded to the session
 * with the current time, and start/stop open and close the port around the timers.
 */
#include "qt/meter/meter_link_qt.h"

#include <QDateTime>

namespace quelm {

MeterLinkQt::MeterLinkQt(const MeterLinkOptions& options, ReadingApplier& applier, QObject* parent)
    : QObject(parent), comm_(CMSComm::systemNaming(options.device)) {
    LinkPort* port = &comm_;
    if (options.traceFile) {
        trace_ = std::make_unique<TraceWriter>(*options.traceFile);
        trace_->setStopHandler(options.traceStopped);
        tracedPort_ = std::make_unique<TracedLinkPort>(
            comm_, *trace_, [] { return QDateTime::currentMSecsSinceEpoch(); });
        port = tracedPort_.get();
    }
    session_ = std::make_unique<MeterSession>(*port, options.storedPortNumber, applier);
    // The listener only forwards drops to the trace, and readDropped uses trace_ without a check,
    // so it is registered only when a trace exists.
    if (trace_) {
        session_->addListener(*this);
    }

    connect(&comm_, &CMSComm::commEventRaised, this,
            [this] { session_->receiveEvent(QDateTime::currentSecsSinceEpoch()); });
    keepAliveTimer_.setInterval(MeterLink::kKeepAlivePeriod);
    connect(&keepAliveTimer_, &QTimer::timeout, this, [this] { session_->keepAliveTick(); });
    watchdogTimer_.setInterval(MeterLink::kWatchdogPeriod);
    connect(&watchdogTimer_, &QTimer::timeout, this, &MeterLinkQt::watchdogTimeout);
}

MeterLinkQt::~MeterLinkQt() {
    // Closing here runs before members are destroyed, so the port is shut while session_ and the
    // traced port it uses still exist.
    stop();
}

void MeterLinkQt::start() {
    session_->link().openPort();
    keepAliveTimer_.start();
    watchdogTimer_.start();
}

void MeterLinkQt::stop() {
    // Timers stop first, so no tick reaches the session after the port is closed.
    keepAliveTimer_.stop();
    watchdogTimer_.stop();
    session_->link().closePort();
}

void MeterLinkQt::readDropped(std::span<const std::uint8_t>, std::string_view reason) {
    trace_->recordDrop(reason, QDateTime::currentMSecsSinceEpoch());
}

void MeterLinkQt::watchdogTimeout() {
    session_->watchdogTick();
    watchdogTimer_.start(); // restarted after every tick, reopen included
}

} // namespace quelm
