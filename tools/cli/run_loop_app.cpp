#include "cli/run_loop_app.h"

#include "cli/commands.h"

#include <QCoreApplication>
#include <QTimer>

namespace quelm::cli {

namespace {

bool failureRequested = false;

} // namespace

void stopWithFailure() {
    failureRequested = true;
    QCoreApplication::exit(kExitFailure);
}

int runUntilDoneOrInterrupted(std::optional<std::chrono::milliseconds> duration) {
    if (failureRequested) {
        return kExitFailure; // before the loop ran: exit() alone would be forgotten
    }
    // A signal that came before the loop started waits in the pipe and ends it at once.
    QObject stopping;
    onStopSignals(stopping, [] { QCoreApplication::quit(); });
    if (duration) {
        QTimer::singleShot(*duration, [] { QCoreApplication::quit(); });
    }
    QCoreApplication::exec();
    return failureRequested ? kExitFailure : kExitOk;
}

} // namespace quelm::cli
