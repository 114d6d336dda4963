#include "widgets/app/quit_signals_qt.h"

#include "widgets/app/main_frame.h"

#include "qt/app/stop_signals_qt.h"

#include <QApplication>
#include <QWidget>

namespace quelm {

namespace {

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

void closeOnQuitSignals(CMainFrame& frame) {
    onStopSignals(frame, [&frame] { closeUnattended(frame); });
}

} // namespace quelm
