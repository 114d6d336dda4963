#pragma once
// Runs a meter session for real: owns the serial control, the optional trace
// and the two timers (keep-alive every second, watchdog every three seconds)
// and feeds their ticks and the control's receive events, with the time, to
// the session.

#include "core/meter/link_trace.h"
#include "core/meter/meter_session.h"
#include "qt/meter/ms_comm.h"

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

class MeterLinkQt final : public QObject, private SessionListener {
    Q_OBJECT

public:
    // The applier keeps the decoder state and the consumers; it outlives this driver.
    MeterLinkQt(const MeterLinkOptions& options, ReadingApplier& applier,
                QObject* parent = nullptr);
    ~MeterLinkQt() override;

    MeterSession& session() { return *session_; }
    const MeterSession& session() const { return *session_; }
    MeterLink& link() { return session_->link(); }
    const MeterLink& link() const { return session_->link(); }
    CMSComm& comm() { return comm_; }
    const CMSComm& comm() const { return comm_; }
    // False when a trace file was asked for and could not be opened.
    bool traceOk() const { return !trace_ || trace_->ok(); }

    // Opens the port with the start command and starts both timers.
    void start();
    // Stops the timers and closes the port.
    void stop();

private:
    void watchdogTimeout();
    // The trace says why a read was dropped, after its hex line.
    void readDropped(std::span<const std::uint8_t> bytes, std::string_view reason) override;

    CMSComm comm_;
    std::unique_ptr<TraceWriter> trace_;
    std::unique_ptr<TracedLinkPort> tracedPort_;
    std::unique_ptr<MeterSession> session_;
    QTimer keepAliveTimer_;
    QTimer watchdogTimer_;
};

} // namespace quelm
