// quelm-cli monitor: runs the meter link as the program does and prints what arrives.

#include "cli/checked_output.h"
#include "cli/commands.h"
#include "cli/reading_json.h"
#include "cli/run_loop_app.h"
#include "cli/saved_file_input.h"

#include "core/alarms/alarm_monitor.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/meter/meter_link_qt.h"
#include "virtual_meter/pty_meter_server.h"

#include <QCommandLineParser>
#include <QJsonObject>

#include <cstdio>
#include <memory>

namespace quelm::cli {

namespace {

// Prints each decoded frame and each loss of the link.
class MonitorPrinter final : public SessionListener {
public:
    MonitorPrinter(const ReadingApplier& applier, const AlarmMonitor& alarms, CheckedOutput& out)
        : applier_(applier), alarms_(alarms), out_(out) {}

    void frameDecoded(std::span<const std::uint8_t>, const MeterReading& reading) override {
        if (!out_.write(jsonLine(readingJson(reading, applier_.state().extremes,
                                             alarms_.extremeTexts(), alarms_.flags())),
                        true)) {
            stopWithFailure();
        }
    }
    void linkLost() override {
        if (!out_.write(jsonLine(QJsonObject{{"event", "offline"}}), true)) {
            stopWithFailure();
        }
    }

private:
    const ReadingApplier& applier_;
    const AlarmMonitor& alarms_;
    CheckedOutput& out_;
};

} // namespace

int runMonitor(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Runs the meter link as the program does: opens the port with the start command, "
        "answers frames with a keep-alive every second, and reopens the port when no frame "
        "came for three seconds. Prints one JSON object per decoded frame, as decode does, "
        "and {\"event\":\"offline\"} each time the link is found lost.");
    parser.addPositionalArgument("monitor", "The command.");
    const QCommandLineOption deviceOption("device", "The serial device to use.", "PATH");
    const QCommandLineOption portOption(
        "port", "Port number 1 to 16 (Linux: /dev/ttyUSB<N-1>, ttyACM<N-1> or ttyS<N-1>).", "N");
    const QCommandLineOption simulateOption("simulate", "Talk to a virtual meter of its own.");
    const QCommandLineOption secondsOption("seconds", "Stop after S seconds.", "S");
    const QCommandLineOption traceOption(
        "trace",
        "Append every read (hex line) and write (# comment) to FILE; tracing stops when the "
        "file reaches 64 MiB.",
        "FILE");
    parser.addOptions({deviceOption, portOption, simulateOption, secondsOption, traceOption});
    if (!parseArguments(parser, arguments, "monitor")) {
        return kExitUsage;
    }

    if (parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "quelm-cli monitor: unexpected argument '%s'\n",
                     qPrintable(parser.positionalArguments()[1]));
        return kExitUsage;
    }
    const int sources = int(parser.isSet(deviceOption)) + int(parser.isSet(portOption)) +
                        int(parser.isSet(simulateOption));
    if (sources != 1) {
        std::fprintf(stderr, "quelm-cli monitor: give one of --device, --port or --simulate\n");
        return kExitUsage;
    }
    MeterLinkOptions options;
    if (parser.isSet(portOption)) {
        bool ok = false;
        options.storedPortNumber = parser.value(portOption).toInt(&ok);
        if (!ok || options.storedPortNumber < MeterLink::kFirstPort ||
            options.storedPortNumber > MeterLink::kLastPort) {
            std::fprintf(stderr, "quelm-cli monitor: --port needs a number from 1 to 16\n");
            return kExitUsage;
        }
    }
    std::optional<std::chrono::milliseconds> duration;
    if (parser.isSet(secondsOption)) {
        duration = parseRunSeconds(parser.value(secondsOption));
        if (!duration) {
            std::fprintf(stderr, "quelm-cli monitor: --seconds needs a number above zero\n");
            return kExitUsage;
        }
    }

    if (parser.isSet(deviceOption) && parser.value(deviceOption).isEmpty()) {
        std::fprintf(stderr, "quelm-cli monitor: --device needs a path\n");
        return kExitUsage;
    }

    catchStopSignals(); // before the virtual meter makes its device link
    std::unique_ptr<vmeter::PtyMeterServer> simulator;
    if (parser.isSet(simulateOption)) {
        simulator = std::make_unique<vmeter::PtyMeterServer>();
        if (const Status started = simulator->start(); !started) {
            std::fprintf(stderr, "quelm-cli monitor: %s\n", started.reason().c_str());
            return kExitFailure;
        }
        options.device = simulator->devicePath();
    } else if (parser.isSet(deviceOption)) {
        options.device = parser.value(deviceOption).toStdString();
    }
    if (parser.isSet(traceOption)) {
        options.traceFile = toFilesystemPath(parser.value(traceOption));
        options.traceStopped = [](const std::string& notice) {
            std::fprintf(stderr, "quelm-cli monitor: %s\n", notice.c_str());
            stopWithFailure(); // the trace asked for is incomplete
        };
    }

    CheckedOutput out("monitor");
    if (!out.openStandardOutput()) {
        return kExitFailure;
    }
    // Nothing records or shows here; the alarms use the default limits.
    AlarmMonitor alarms([] { return AlarmLimits{}; });
    ReadingApplier applier(ReadingSinks{.alarms = &alarms});
    MeterLinkQt driver(options, applier);
    if (!driver.traceOk()) {
        std::fprintf(stderr, "quelm-cli monitor: cannot write the trace to %s\n",
                     qPrintable(parser.value(traceOption)));
        return kExitFailure;
    }
    MonitorPrinter printer(applier, alarms, out);
    driver.session().addListener(printer);
    QObject::connect(&driver.comm(), &CMSComm::openFailed, [](const Status& failure) {
        std::fprintf(stderr, "quelm-cli monitor: %s\n", failure.reason().c_str());
    });

    driver.start();
    const int status = runUntilDoneOrInterrupted(duration);
    driver.stop();
    return status;
}

} // namespace quelm::cli
