#include "core/common/program_message.h"
#include "core/meter/simulated_meter.h"
#include "qt/app/app_profile_qt.h"
#include "qt/app/stop_signals_qt.h"
#include "qt/common/filesystem_path_qt.h"
#include "widgets/app/app_command_line.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/quit_signals_qt.h"
#include "widgets/app/tav_app.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <optional>

int main(int argc, char* argv[]) {
    quelm::catchStopSignals();
    // Help and version need no display, so they are answered before the
    // application connects to one. Other parse errors wait for QApplication,
    // which takes its own options (e.g. -platform) out of the list first.
    quelm::AppCommandLine early;
    if (early.parse(quelm::programArguments(argc, argv))) {
        if (early.helpRequested()) {
            std::fputs(qPrintable(early.helpText()), stdout);
            return 0;
        }
        if (early.versionRequested()) {
            std::printf("Quelm %s\n", QUELM_VERSION);
            return 0;
        }
    }

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(quelm::kProfileOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(quelm::kProfileApplication));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUELM_VERSION));
    // The installed desktop entry's name: a desktop shows the window under its icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUELM_APP_ID));

    quelm::AppCommandLine commandLine;
    // File names are any bytes: they reach the window without losing one.
    if (!commandLine.parse(quelm::programArguments(argc, argv))) {
        quelm::printMessage(quelm::kProgramName, qPrintable(commandLine.errorText()));
        std::fputs(qPrintable(commandLine.helpText()), stderr);
        return 2;
    }

    quelm::StartOptions options = commandLine.options();
    // The virtual meter serves on a pseudo-terminal for as long as the program
    // runs, and the program talks to it as to any serial device.
    std::unique_ptr<quelm::SimulatedMeter> simulator;
    if (options.simulate) {
        auto started = quelm::startSimulatedMeter();
        if (!started) {
            quelm::printMessage(quelm::kProgramName,
                                "the virtual meter could not start: " + started.reason());
            return 1;
        }
        simulator = std::move(started.value());
        options.device = QString::fromStdString(simulator->devicePath());
        quelm::printMessage(quelm::kProgramName, qPrintable("virtual meter on " + options.device));
    }

    quelm::CTavApp tavApp(options);
    if (simulator) {
        // A traverse tells the virtual meter where its probe stands in a simulated duct.
        tavApp.setProbePlacer([meter = simulator.get()](std::optional<quelm::ProbeSpot> spot) {
            meter->placeProbe(spot);
        });
    }
    // Signals are taken as soon as the window exists: a message box at start-up must
    // not hold a stop signal until somebody answers it.
    if (!tavApp.initInstance([](quelm::CMainFrame& frame) { quelm::closeOnQuitSignals(frame); })) {
        return 1;
    }
    // A signal during start-up closed the window already; Qt's quit() does nothing
    // before the event loop runs, so the loop would wait for a window that is gone.
    if (tavApp.closed()) {
        return 0;
    }
    return QApplication::exec();
}
