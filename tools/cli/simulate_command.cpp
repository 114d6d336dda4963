// quelm-cli simulate: serves the virtual meter on a pseudo-terminal.

#include "cli/checked_output.h"
#include "cli/commands.h"
#include "cli/run_loop_app.h"
#include "cli/saved_file_input.h"

#include "virtual_meter/pty_meter_server.h"

#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace quelm::cli {

namespace {

// Faults from --fault take turns, one every interval; silence and a vanished
// device last for a while and then end.
constexpr std::chrono::milliseconds kFaultInterval{5000};
constexpr std::chrono::milliseconds kFaultDuration{5000};

QString faultNames() {
    QStringList names;
    for (const vmeter::Fault fault : vmeter::kAllFaults) {
        names << QString::fromUtf8(vmeter::faultName(fault).data(),
                                   static_cast<qsizetype>(vmeter::faultName(fault).size()));
    }
    return names.join(", ");
}

bool lasts(vmeter::Fault fault) {
    return fault == vmeter::Fault::Silence || fault == vmeter::Fault::Vanish;
}

} // namespace

int runSimulate(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Serves the virtual meter on a pseudo-terminal and prints the device path as the first "
        "line. It sends one frame per period while it hears a start command or keep-alive.");
    parser.addPositionalArgument("simulate", "The command.");
    const QCommandLineOption periodOption("period", "Milliseconds between frames (default 1000).",
                                          "MS", "1000");
    const QCommandLineOption secondsOption("seconds", "Stop after S seconds.", "S");
    const QCommandLineOption faultOption(
        "fault",
        "Inject KIND (" + faultNames() +
            "); repeat for several. Faults take turns, one every 5 s; silence and vanish last 5 s.",
        "KIND");
    parser.addOptions({periodOption, secondsOption, faultOption});
    if (!parseArguments(parser, arguments, "simulate")) {
        return kExitUsage;
    }

    if (parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "quelm-cli simulate: unexpected argument '%s'\n",
                     qPrintable(parser.positionalArguments()[1]));
        return kExitUsage;
    }
    bool periodOk = false;
    const int period = parser.value(periodOption).toInt(&periodOk);
    if (!periodOk || period <= 0) {
        std::fprintf(stderr, "quelm-cli simulate: --period needs a whole number of milliseconds "
                             "above zero\n");
        return kExitUsage;
    }
    std::optional<std::chrono::milliseconds> duration;
    if (parser.isSet(secondsOption)) {
        duration = parseRunSeconds(parser.value(secondsOption));
        if (!duration) {
            std::fprintf(stderr, "quelm-cli simulate: --seconds needs a number above zero\n");
            return kExitUsage;
        }
    }
    std::vector<vmeter::Fault> faults;
    for (const QString& name : parser.values(faultOption)) {
        const auto fault = vmeter::parseFault(name.toStdString());
        if (!fault) {
            std::fprintf(stderr, "quelm-cli simulate: unknown fault '%s' (one of: %s)\n",
                         qPrintable(name), qPrintable(faultNames()));
            return kExitUsage;
        }
        faults.push_back(*fault);
    }

    catchStopSignals();
    vmeter::PtyMeterServer server(vmeter::PtyMeterServer::Options{.periodMs = period});
    if (const Status started = server.start(); !started) {
        std::fprintf(stderr, "quelm-cli simulate: %s\n", started.reason().c_str());
        return kExitFailure;
    }
    CheckedOutput out("simulate");
    if (!out.openStandardOutput() ||
        !out.write(QByteArray::fromStdString(server.devicePath() + "\n"), true)) {
        return kExitFailure; // nobody could learn where the meter is
    }

    QTimer faultTimer;
    std::size_t nextFault = 0;
    if (!faults.empty()) {
        QObject::connect(&faultTimer, &QTimer::timeout, [&] {
            const vmeter::Fault fault = faults[nextFault];
            nextFault = (nextFault + 1) % faults.size();
            std::fprintf(stderr, "quelm-cli simulate: fault %s\n", vmeter::faultName(fault).data());
            server.inject(fault);
            if (lasts(fault)) {
                QTimer::singleShot(kFaultDuration, &faultTimer,
                                   [&server, fault] { server.lift(fault); });
            }
        });
        faultTimer.start(kFaultInterval);
    }
    const int status = runUntilDoneOrInterrupted(duration);
    faultTimer.stop();
    server.stop();
    return status;
}

} // namespace quelm::cli
