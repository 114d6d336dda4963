#include "cli/run_loop_app.h"

#include "cli/commands.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace quelm::cli {

namespace {

// A signal handler may only write to a pipe; the event loop reads the other end.
int signalPipe[2] = {-1, -1};
bool failureRequested = false;

void onStopSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void catchStopSignals() {
    if (signalPipe[0] >= 0) {
        return;
    }
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

void stopWithFailure() {
    failureRequested = true;
    QCoreApplication::exit(kExitFailure);
}

int runUntilDoneOrInterrupted(std::optional<std::chrono::milliseconds> duration) {
    catchStopSignals();
    if (failureRequested) {
        return kExitFailure; // before the loop ran: exit() alone would be forgotten
    }
    // A signal that came before the loop started waits in the pipe and ends it at once.
    std::optional<QSocketNotifier> notifier;
    if (signalPipe[0] >= 0) {
        notifier.emplace(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(&*notifier, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    }
    if (duration) {
        QTimer::singleShot(*duration, [] { QCoreApplication::quit(); });
    }
    QCoreApplication::exec();
    return failureRequested ? kExitFailure : kExitOk;
}

} // namespace quelm::cli
