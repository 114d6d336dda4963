#include "widgets/common/answer_required_box.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace quelm {

CAnswerRequiredBox::CAnswerRequiredBox(QWidget* parent, const QString& caption,
                                       const QString& question,
                                       QMessageBox::StandardButtons buttons)
    : QMessageBox(QMessageBox::Question, caption, question, buttons, parent) {
    // Where the window system honours it, the box offers no close button at all.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

void CAnswerRequiredBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void CAnswerRequiredBox::closeEvent(QCloseEvent* event) {
    // The window system's close (its button, Alt+F4) arrives spontaneous.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    // QMessageBox would refuse a close where no button stands for a dismissal.
    QDialog::closeEvent(event);
}

} // namespace quelm
