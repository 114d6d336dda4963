/*
 * Catches the stop signals with a handler that only writes one byte to a non-blocking pipe, and
 * watches the pipe's read end with a socket notifier in the Qt event loop. When woken, the
 * notifier drains every pending byte and then calls the stop callback once, so several signals
 * before the loop gets to them lead to one call.
 */
#include "qt/app/stop_signals_qt.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quelm {

namespace {

#ifndef _WIN32
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

int stopPipe[2] = {-1, -1};

// Saves and restores errno because the signal can interrupt code that is about to read it; with
// the pipe non-blocking, a full pipe makes the write fail instead of hanging the handler.
void onStopSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(stopPipe[1], &byte, 1);
    errno = saved;
}

bool ignored(int signal) {
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}
#endif

} // namespace

void catchStopSignals() {
#ifndef _WIN32
    // An open read end means the handler is already installed.
    if (stopPipe[0] >= 0) {
        return;
    }
    // Non-blocking so neither the handler nor the draining loop can block; close-on-exec so
    // started programs do not inherit the pipe.
    if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        stopPipe[0] = stopPipe[1] = -1;
        return;
    }
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls the signal interrupts resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals) {
        // Whoever started the program asked for it to live through this one.
        if (!ignored(signal)) {
            ::sigaction(signal, &action, nullptr);
        }
    }
#endif
}

void onStopSignals([[maybe_unused]] QObject& context, [[maybe_unused]] std::function<void()> stop) {
#ifndef _WIN32
    catchStopSignals();
    if (stopPipe[0] < 0) {
        return;
    }
    // Parented to context, so the notifier and its connection go away when context is destroyed.
    auto* notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, &context);
    QObject::connect(notifier, &QSocketNotifier::activated, &context, [stop = std::move(stop)] {
        char drained[16];
        while (::read(stopPipe[0], drained, sizeof drained) > 0) {
        }
        stop();
    });
#endif
}

} // namespace quelm
