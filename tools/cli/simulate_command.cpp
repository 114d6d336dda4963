// quelm-cli simulate: serves the virtual meter on a pseudo-terminal.

#include "cli/checked_output.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/run_loop_app.h"

#include "core/common/program_message.h"
#include "virtual_meter/pty_meter_server.h"

#include <QStringList>
#include <QTimer>

#include <chrono>
#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace quelm::cli {

namespace {

using std::chrono::duration_cast;
using std::chrono::seconds;

// Faults from --fault take turns, one every interval; silence and a vanished
// device last for a while and then end.
constexpr std::chrono::milliseconds kFaultInterval{5000};
// The duration equals the interval, so a silence injected at 5 s is lifted at 10 s, just as the
// next fault is injected.
constexpr std::chrono::milliseconds kFaultDuration{5000};
// --period accepts any whole number from 1 to INT_MAX milliseconds.
constexpr int kShortestPeriodMs = 1;

// The names are joined with ", " for both the option's help and the unknown-fault message.
QString faultNames() {
    QStringList names;
    for (const vmeter::Fault fault : vmeter::kAllFaults) {
        names << QString::fromUtf8(vmeter::faultName(fault).data(),
                                   static_cast<qsizetype>(vmeter::faultName(fault).size()));
    }
    return names.join(", ");
}

// Only Silence and Vanish are lifted after kFaultDuration; every other fault is injected once and
// not undone here.
bool lasts(vmeter::Fault fault) {
    return fault == vmeter::Fault::Silence || fault == vmeter::Fault::Vanish;
}

struct SimulateRequest {
    int periodMs = vmeter::VirtualMeter::kDefaultPeriodMs;
    // Left empty, the meter runs until a stop signal ends the loop.
    std::optional<std::chrono::milliseconds> duration;
    std::vector<vmeter::Fault> faults;
    vmeter::Drift drift = vmeter::Drift::Wander;
};

class SimulateOptions {
public:
    explicit SimulateOptions(CommandLine& line) {
        line.addOption(period_);
        line.addOption(seconds_);
        line.addOption(fault_);
        line.addOption(steady_);
    }

    Result<SimulateRequest> read(const CommandLine& line) const {
        SimulateRequest request;
        if (line.isSet(period_)) {
            const Result<int> period =
                wholeNumber("--period", line.value(period_), kShortestPeriodMs, INT_MAX);
            if (!period) {
                return period.status();
            }
            request.periodMs = period.value();
        }
        if (line.isSet(seconds_)) {
            const auto duration = runDuration(line.value(seconds_));
            if (!duration) {
                return duration.status();
            }
            request.duration = duration.value();
        }
        if (line.isSet(steady_)) {
            request.drift = vmeter::Drift::Steady;
        }
        // --fault may be repeated; order and repeats are kept, so giving the same kind twice
        // injects it twice per round. The first unknown name fails the whole request.
        for (const QString& name : line.values(fault_)) {
            const auto fault = vmeter::parseFault(name.toStdString());
            if (!fault) {
                return Status::failure(QString("Unknown fault '%1' (one of: %2).")
                                           .arg(name, faultNames())
                                           .toStdString());
            }
            request.faults.push_back(*fault);
        }
        return request;
    }

private:
    QCommandLineOption period_{"period",
                               QString("Milliseconds between frames (default %1).")
                                   .arg(vmeter::VirtualMeter::kDefaultPeriodMs),
                               "MS"};
    QCommandLineOption seconds_ = runSecondsOption();
    QCommandLineOption fault_{
        "fault",
        QString("Inject KIND (%1); repeat for several. Faults take turns, one every %2 s; "
                "silence and vanish last %3 s.")
            .arg(faultNames())
            .arg(duration_cast<seconds>(kFaultInterval).count())
            .arg(duration_cast<seconds>(kFaultDuration).count()),
        "KIND"};
    QCommandLineOption steady_{"steady", "Hold the readings still instead of letting them wander."};
};

// Injects the faults in turn, one every interval, while it lives.
class FaultSchedule {
public:
    // server_ is a reference, so the server must outlive the schedule; simulate keeps the schedule
    // in an inner scope to make sure of it.
    FaultSchedule(vmeter::PtyMeterServer& server, std::vector<vmeter::Fault> faults)
        : server_(server), faults_(std::move(faults)) {
        // With no faults the timer is never started, so injectNext never runs on an empty list and
        // the modulo below never divides by zero.
        if (faults_.empty()) {
            return;
        }
        QObject::connect(&timer_, &QTimer::timeout, [this] { injectNext(); });
        timer_.start(kFaultInterval);
    }

private:
    // next_ cycles through the list: with faults A, B and C, the ticks at 5, 10, 15 and 20 s
    // inject A, B, C and then A again.
    void injectNext() {
        const vmeter::Fault fault = faults_[next_];
        next_ = (next_ + 1) % faults_.size();
        printMessage(kProgramName, "simulate", "fault " + std::string(vmeter::faultName(fault)));
        server_.inject(fault);
        if (lasts(fault)) {
            // The single-shot uses timer_ as its context, so if the schedule is destroyed first,
            // the pending lift is dropped with it.
            QTimer::singleShot(kFaultDuration, &timer_, [this, fault] { server_.lift(fault); });
        }
    }

    vmeter::PtyMeterServer& server_;
    std::vector<vmeter::Fault> faults_;
    std::size_t next_ = 0;
    QTimer timer_;
};

int simulate(const SimulateRequest& request) {
    // Stop signals are caught before the server creates its device, so a signal arriving during
    // start-up still ends the loop and the device is removed.
    catchStopSignals();
    vmeter::PtyMeterServer server(
        vmeter::PtyMeterServer::Options{.periodMs = request.periodMs, .drift = request.drift});
    if (const Status started = server.start(); !started) {
        printMessage(kProgramName, "simulate", started.reason());
        return kExitFailure;
    }
    CheckedOutput out("simulate");
    // The device path must be the first line of standard output; if it cannot be written, the run
    // ends before the loop starts.
    if (!out.openStandardOutput() ||
        !out.write(QByteArray::fromStdString(server.devicePath() + "\n"), true)) {
        return kExitFailure; // nobody could learn where the meter is
    }
    int status = kExitOk;
    {
        // The inner scope destroys the schedule and its timers before server.stop(), so no fault
        // is injected or lifted once the server is stopping.
        const FaultSchedule faults(server, request.faults);
        status = runUntilDoneOrInterrupted(request.duration);
    }
    server.stop();
    return status;
}

} // namespace

ParsedCommand parseSimulate(const QStringList& arguments) {
    CommandLine line("simulate",
                     "Serves the virtual meter on a pseudo-terminal and prints the device path as "
                     "the first line. It sends one frame per period while it hears a start "
                     "command or keep-alive. It runs for --seconds, or until SIGINT, SIGTERM or "
                     "SIGHUP (each unless it was ignored when simulate started, as SIGHUP is "
                     "under nohup), and then removes its device.");
    const SimulateOptions options(line);
    // Help or a parse error ends the command here, before any device is created.
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    const Result<SimulateRequest> request = options.read(line);
    if (!request) {
        return ParsedCommand::ended(line.usageError(request.status()));
    }
    // The closure owns a copy of the request and starts the server only when it is run.
    return ParsedCommand::ready([request = request.value()] { return simulate(request); });
}

} // namespace quelm::cli
