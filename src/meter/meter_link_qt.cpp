/*
 * Builds the Qt side of the meter link: the serial control, an optional trace wrapped around it,
 * and the MeterLink that talks through whichever port results. Receive events from the control are
 * forwarded to the link stamped with the current time in seconds, and the keep-alive and watchdog
 * timer ticks are forwarded as they fire. The timers only run between start and stop, and the
 * destructor calls stop.
 */
#include "meter/meter_link_qt.h"

#include <QDateTime>

namespace quelm {

MeterLinkQt::MeterLinkQt(const MeterLinkOptions& options, QObject* parent)
    : QObject(parent), comm_(CMSComm::systemNaming(options.device)) {
    // Without a trace file the link talks to the control directly; with one it goes through the
    // tracing decorator, which refers to the control and the writer, both members kept alive
    // alongside it.
    LinkPort* port = &comm_;
    if (options.traceFile) {
        trace_ = std::make_unique<TraceWriter>(*options.traceFile);
        trace_->setStopHandler(options.traceStopped);
        tracedPort_ = std::make_unique<TracedLinkPort>(
            comm_, *trace_, [] { return QDateTime::currentMSecsSinceEpoch(); });
        port = tracedPort_.get();
    }
    link_ = std::make_unique<MeterLink>(*port, options.storedPortNumber);

    connect(&comm_, &CMSComm::commEventRaised, this,
            [this] { link_->receiveEvent(QDateTime::currentSecsSinceEpoch()); });
    keepAliveTimer_.setInterval(MeterLink::kKeepAlivePeriodMs);
    connect(&keepAliveTimer_, &QTimer::timeout, this, [this] { link_->keepAliveTick(); });
    watchdogTimer_.setInterval(MeterLink::kWatchdogPeriodMs);
    connect(&watchdogTimer_, &QTimer::timeout, this, &MeterLinkQt::watchdogTimeout);
}

MeterLinkQt::~MeterLinkQt() {
    stop();
}

void MeterLinkQt::start() {
    link_->openPort();
    keepAliveTimer_.start();
    watchdogTimer_.start();
}

void MeterLinkQt::stop() {
    keepAliveTimer_.stop();
    watchdogTimer_.stop();
    link_->closePort();
}

void MeterLinkQt::watchdogTimeout() {
    link_->watchdogTick();
    watchdogTimer_.start(); // restarted after every tick, reopen included
}

} // namespace quelm
