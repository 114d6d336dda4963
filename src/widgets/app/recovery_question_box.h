#pragma once
// The question asked at start about a recording that a journal kept: Restore, or Save as
// file. Neither throws anything away, but a choice is the user's: only a click answers
// (see common/answer_required_box.h), and a close the program itself asks for (a stop
// signal) leaves the question unanswered, so the journal stays for next time.

#include "widgets/common/answer_required_box.h"

class QPushButton;

namespace quelm {

class CRecoveryQuestionBox : public CAnswerRequiredBox {
    Q_OBJECT
public:
    enum class Answer { Restore, SaveAsFile, Unanswered };

    CRecoveryQuestionBox(QWidget* parent, const QString& question, const QString& details);

    // Asks modally.
    static Answer ask(QWidget* parent, const QString& question, const QString& details);

    QPushButton* restoreButton() const { return restore_; }
    QPushButton* saveAsFileButton() const { return saveAsFile_; }
    Answer answer() const;

private:
    QPushButton* restore_;
    QPushButton* saveAsFile_;
};

} // namespace quelm
