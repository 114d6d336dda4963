// quelm-cli monitor: runs the meter link as the program does and prints what arrives.

#include "cli/checked_output.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/meter_source.h"
#include "cli/option_values.h"
#include "cli/reading_json.h"
#include "cli/run_loop_app.h"

#include "core/common/program_message.h"
#include "core/meter/link_trace.h"
#include "core/session/live_session.h"
#include "qt/app/meter_source_options_qt.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/meter/meter_link_qt.h"

#include <QJsonObject>

#include <optional>

namespace quelm::cli {

namespace {

constexpr int kMillisecondsPerSecond = 1000;
constexpr std::uintmax_t kBytesPerMiB = 1024 * 1024;

// The periods in the help are the link's millisecond constants divided with integer division, so
// any fraction of a second in them is dropped from the text.
QString description() {
    return QString("Runs the meter link as the program does: opens the port with the start "
                   "command, answers frames with a keep-alive every %1 s, and reopens the port "
                   "when no frame came for %2 s. Prints one JSON object per decoded frame, as "
                   "decode does, and {\"event\":\"offline\"} each time the link is found lost. It "
                   "runs for --seconds, or until SIGINT, SIGTERM or SIGHUP (each unless it was "
                   "ignored when monitor started, as SIGHUP is under nohup).")
        .arg(MeterLink::kKeepAlivePeriodMs / kMillisecondsPerSecond)
        .arg(MeterLink::kWatchdogPeriodMs / kMillisecondsPerSecond);
}

struct MonitorRequest {
    MeterSource source;
    std::optional<std::chrono::milliseconds> duration;
    std::optional<QString> traceFile;
};

// Registers the source, --seconds and --trace options in its constructor, so it must be built
// before the line is parsed; read then checks the source first and stops at the first usage error.
class MonitorOptions {
public:
    explicit MonitorOptions(CommandLine& line)
        : source_(line, "Talk to a virtual meter of its own.") {
        line.addOption(seconds_);
        line.addOption(trace_);
    }

    Result<MonitorRequest> read(const CommandLine& line) const {
        const Result<MeterSource> source = source_.read(line);
        if (!source) {
            return source.status();
        }
        // duration and traceFile stay empty unless their options were given; with no --seconds the
        // run lasts until a stop signal, as the description says.
        MonitorRequest request{.source = source.value(), .duration = {}, .traceFile = {}};
        if (line.isSet(seconds_)) {
            const auto duration = runDuration(line.value(seconds_));
            if (!duration) {
                return duration.status();
            }
            request.duration = duration.value();
        }
        if (line.isSet(trace_)) {
            request.traceFile = line.value(trace_);
        }
        return request;
    }

private:
    MeterSourceOptions source_;
    QCommandLineOption seconds_ = runSecondsOption();
    // The limit in the help is whole MiB, from integer division of TraceWriter's byte limit.
    QCommandLineOption trace_ = lineTraceOption(
        QString("Append every read (hex line) and write (# comment) to FILE; tracing stops when "
                "the file reaches %1 MiB.")
            .arg(TraceWriter::kDefaultLimitBytes / kBytesPerMiB));
};

// Prints each decoded frame and each loss of the link.
class MonitorPrinter final : public SessionListener {
public:
    // Holds references only, so the session and the output must outlive the printer, as they do in
    // runLink.
    MonitorPrinter(const LiveSession& session, CheckedOutput& out) : session_(session), out_(out) {}

    void frameDecoded(std::span<const std::uint8_t>, const MeterReading& reading) override {
        print(readingJson(reading, session_));
    }
    void linkLost() override { print(QJsonObject{{"event", "offline"}}); }

private:
    // A failed write, such as a reader that went away while SIGPIPE is ignored, ends the run with
    // failure instead of going on unseen.
    void print(const QJsonObject& object) {
        if (!out_.write(jsonLine(object), true)) {
            stopWithFailure();
        }
    }

    const LiveSession& session_;
    CheckedOutput& out_;
};

// The callback runs when tracing stops, as it does at the size limit; it reports the notice and
// ends the run as a failure, because the trace asked for would be incomplete.
void traceInto(const QString& file, MeterLinkOptions& link) {
    link.traceFile = toFilesystemPath(file);
    link.traceStopped = [](const std::string& notice) {
        printMessage(kProgramName, "monitor", notice);
        stopWithFailure(); // the trace asked for is incomplete
    };
}

// The link on the started source until the run ends.
int runLink(const MonitorRequest& request, const MeterLinkOptions& options, CheckedOutput& out) {
    // Nothing is recorded here; the alarms use the default limits.
    LiveSession session([] { return AlarmLimits{}; }, nullptr);
    // The driver is built on the session's reading state; traceOk is checked before any listener
    // is added or the link started, so a trace file that cannot be written ends the command at
    // once.
    MeterLinkQt driver(options, session.reading());
    if (!driver.traceOk()) {
        printMessage(kProgramName, "monitor",
                     qPrintable("cannot write the trace to " + *request.traceFile));
        return kExitFailure;
    }
    MonitorPrinter printer(session, out);
    driver.session().addListener(printer);
    // Each failed open is reported as it happens and does not end the run here.
    QObject::connect(&driver.comm(), &CMSComm::openFailed, [](const Status& failure) {
        printMessage(kProgramName, "monitor", failure.reason());
    });
    driver.start();
    // Blocks until the run ends; its status becomes the exit code, returned only after the driver
    // has been stopped.
    const int status = runUntilDoneOrInterrupted(request.duration);
    driver.stop();
    return status;
}

int monitor(const MonitorRequest& request) {
    catchStopSignals(); // before the virtual meter makes its device link
    // A virtual meter that cannot start is reported and gives kExitFailure before standard output
    // is opened.
    Result<StartedMeterSource> source = startMeterSource(request.source);
    if (!source) {
        printMessage(kProgramName, "monitor", source.reason());
        return kExitFailure;
    }
    // The trace settings go into the started source's link options, which runLink hands to the
    // driver.
    if (request.traceFile) {
        traceInto(*request.traceFile, source->link);
    }
    CheckedOutput out("monitor");
    if (!out.openStandardOutput()) {
        return kExitFailure;
    }
    return runLink(request, source->link, out);
}

} // namespace

ParsedCommand parseMonitor(const QStringList& arguments) {
    CommandLine line("monitor", description());
    const MonitorOptions options(line);
    // Any end the parse gives finishes the command with that result before the options are read.
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    const Result<MonitorRequest> request = options.read(line);
    if (!request) {
        return ParsedCommand::ended(line.usageError(request.status()));
    }
    // The request is captured by value, so it outlives options and line, which are destroyed when
    // this returns.
    return ParsedCommand::ready([request = request.value()] { return monitor(request); });
}

} // namespace quelm::cli
