#include "widgets/app/quit_signals_qt.h"

#include "widgets/app/main_frame.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quelm {

namespace {

#ifndef _WIN32
constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

int quitPipe[2] = {-1, -1};

void onQuitSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(quitPipe[1], &byte, 1);
    errno = saved;
}
#endif

void closeUnattended(CMainFrame& frame) {
    // Told first: a close sequence waiting on the dialogs below must not take their
    // dismissal for a No.
    frame.stopAsking();
    // A modal dialog would hold the close until someone answers it.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!modal->close()) {
            break;
        }
    }
    if (frame.closeWithoutQuestions()) {
        // Other top-level windows (help) must not keep the program running.
        QCoreApplication::quit();
    }
}

} // namespace

void catchQuitSignals() {
#ifndef _WIN32
    if (quitPipe[0] >= 0 || ::pipe2(quitPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kQuitSignals) {
        ::sigaction(signal, &action, nullptr);
    }
#endif
}

void closeOnQuitSignals([[maybe_unused]] CMainFrame& frame) {
#ifndef _WIN32
    catchQuitSignals();
    if (quitPipe[0] < 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, &frame);
    QObject::connect(notifier, &QSocketNotifier::activated, &frame, [&frame] {
        char drained[16];
        while (::read(quitPipe[0], drained, sizeof drained) > 0) {
        }
        closeUnattended(frame);
    });
#endif
}

} // namespace quelm
