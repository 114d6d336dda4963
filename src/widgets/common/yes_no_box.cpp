/*
 * Builds the Yes/No form of the answer-required box and asks it modally.
 */
#include "widgets/common/yes_no_box.h"

namespace quelm {

CYesNoBox::CYesNoBox(QWidget* parent, const QString& caption, const QString& question)
    : CAnswerRequiredBox(parent, caption, question, QMessageBox::Yes | QMessageBox::No) {}

bool CYesNoBox::ask(QWidget* parent, const QString& caption, const QString& question) {
    CYesNoBox box(parent, caption, question);
    box.exec();
    // A box the program closed has no clicked button, so it counts as No.
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

} // namespace quelm
