#include "app/recovery_question_box.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace quelm {

CRecoveryQuestionBox::CRecoveryQuestionBox(QWidget* parent, const QString& question,
                                           const QString& details)
    : QMessageBox(QMessageBox::Question, QStringLiteral("Quelm"), question, QMessageBox::NoButton,
                  parent) {
    setObjectName(QStringLiteral("recoveryQuestion"));
    setInformativeText(details);
    restore_ = addButton(QStringLiteral("&Restore"), QMessageBox::AcceptRole);
    saveAsFile_ = addButton(QStringLiteral("&Save as file"), QMessageBox::ActionRole);
    setDefaultButton(restore_);
    // Where the window system honours it, the box offers no close button at all.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

CRecoveryQuestionBox::Answer CRecoveryQuestionBox::ask(QWidget* parent, const QString& question,
                                                       const QString& details) {
    CRecoveryQuestionBox box(parent, question, details);
    box.exec();
    return box.answer();
}

CRecoveryQuestionBox::Answer CRecoveryQuestionBox::answer() const {
    if (clickedButton() == restore_) {
        return Answer::Restore;
    }
    if (clickedButton() == saveAsFile_) {
        return Answer::SaveAsFile;
    }
    return Answer::Unanswered;
}

void CRecoveryQuestionBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void CRecoveryQuestionBox::closeEvent(QCloseEvent* event) {
    // The window system's close (its button, Alt+F4) arrives spontaneous.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    // The program's own close ends the question unanswered. QMessageBox would refuse it,
    // as no button of this box stands for a dismissal.
    QDialog::closeEvent(event);
}

} // namespace quelm
