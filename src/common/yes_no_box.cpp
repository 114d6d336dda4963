#include "common/yes_no_box.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace quelm {

CYesNoBox::CYesNoBox(QWidget* parent, const QString& caption, const QString& question)
    : QMessageBox(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No,
                  parent) {
    // Where the window system honours it, the box offers no close button at all.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

bool CYesNoBox::ask(QWidget* parent, const QString& caption, const QString& question) {
    CYesNoBox box(parent, caption, question);
    return box.exec() == QMessageBox::Yes;
}

void CYesNoBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void CYesNoBox::closeEvent(QCloseEvent* event) {
    // The window system's close (its button, Alt+F4) arrives spontaneous.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QMessageBox::closeEvent(event);
}

} // namespace quelm
