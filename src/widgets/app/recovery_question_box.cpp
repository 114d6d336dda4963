/*
 * Builds the start-up recovery question with a Restore and a Save as file button, and reads back
 * which one was clicked; ask constructs the box, runs it modally and returns that answer in one
 * call.
 */
#include "widgets/app/recovery_question_box.h"

#include <QPushButton>

namespace quelm {

CRecoveryQuestionBox::CRecoveryQuestionBox(QWidget* parent, const QString& question,
                                           const QString& details)
    : CAnswerRequiredBox(parent, QStringLiteral("Quelm"), question) {
    setObjectName(QStringLiteral("recoveryQuestion"));
    setInformativeText(details);
    restore_ = addButton(QStringLiteral("&Restore"), QMessageBox::AcceptRole);
    saveAsFile_ = addButton(QStringLiteral("&Save as file"), QMessageBox::ActionRole);
    // Restore is the default button, so Enter chooses it.
    setDefaultButton(restore_);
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
    // Any close with neither button clicked reads as Unanswered, which the caller treats as no
    // choice at all.
    return Answer::Unanswered;
}

} // namespace quelm
