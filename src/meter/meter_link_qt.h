#pragma once
// Runs the meter link for real: owns the serial control and the two timers
// (keep-alive every second, watchdog every three seconds) and feeds their
// ticks and the control's receive events, with the time, to the link logic.

#include "meter/link_trace.h"
#include "meter/meter_link.h"
#include "meter/ms_comm.h"

#include <QObject>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quelm {

struct MeterLinkOptions {
    int storedPortNumber = MeterLink::kDefaultPort;
    // Used instead of any port number when set.
    std::optional<std::string> device;
    // Appends the serial traffic to this file when set.
    std::optional<std::filesystem::path> traceFile;
    // Told once when the trace stops early (its size limit, a write error).
    TraceStopHandler traceStopped;
};

class MeterLinkQt final : public QObject {
    Q_OBJECT

public:
    explicit MeterLinkQt(const MeterLinkOptions& options, QObject* parent = nullptr);
    ~MeterLinkQt() override;

    MeterLink& link() { return *link_; }
    const MeterLink& link() const { return *link_; }
    CMSComm& comm() { return comm_; }
    // False when a trace file was asked for and could not be opened.
    bool traceOk() const { return !trace_ || trace_->ok(); }

    // Opens the port with the start command and starts both timers.
    void start();
    // Stops the timers and closes the port.
    void stop();

private:
    void watchdogTimeout();

    CMSComm comm_;
    std::unique_ptr<TraceWriter> trace_;
    std::unique_ptr<TracedLinkPort> tracedPort_;
    std::unique_ptr<MeterLink> link_;
    QTimer keepAliveTimer_;
    QTimer watchdogTimer_;
};

} // namespace quelm
