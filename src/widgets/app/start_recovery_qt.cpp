/*
 * Finds the recordings left by interrupted journals in the document's journal places, reports each
 * problem met on the way, asks once about the newest, then restores it or writes it as files,
 * writes every older one as files, and gathers what each write did into one message box.
 */
#include "widgets/app/start_recovery_qt.h"

#include "core/app/start_recovery.h"
#include "core/app/tav_doc.h"
#include "core/common/program_message.h"
#include "widgets/app/app_command_line.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/recovery_question_box.h"

#include <QMessageBox>

namespace quelm {

namespace {

// Long enough to read a sentence with a path in it.
constexpr int kProblemMessageMs = 30000;

QString text(const std::string& sentence) {
    return QString::fromStdString(sentence);
}

// Says it on the terminal too: the status bar keeps it only for a while.
void tellProblem(CMainFrame& frame, const std::string& problem) {
    printMessage(kProgramName, problem);
    frame.showTimedMessage(text(problem), kProblemMessageMs);
}

// Written as a data file and its export by the one rule `quelm-cli recover` follows too.
std::string saveAsFile(FoundRecording& found, const std::vector<std::filesystem::path>& places) {
    // The claim is reset before recoverJournal works on the journal; recoveryOutcome turns the
    // result into the sentence shown to the user.
    found.claim.reset();
    return recoveryOutcome(recoverJournal(found.journal, places));
}

} // namespace

void offerInterruptedRecordings(CMainFrame& frame, const std::function<bool()>& closed) {
    CTavDoc& doc = frame.document();
    const std::vector<std::filesystem::path>& places = doc.journal().places();
    InterruptedRecordings interrupted = findInterruptedRecordings(places);
    for (const std::string& problem : interrupted.problems) {
        tellProblem(frame, problem);
    }
    if (interrupted.found.empty()) {
        return;
    }
    // The first entry is the one asked about; `older` counts the rest, so three recordings found
    // give 2 for the details text.
    FoundRecording& newest = interrupted.found.front();
    const auto older = static_cast<int>(interrupted.found.size()) - 1;
    const auto answer =
        CRecoveryQuestionBox::ask(&frame, text(recoveryQuestion(newest)),
                                  text(recoveryDetails(newest, older, doc.settings().folder())));
    // Returning here writes nothing, so every journal stays for the next start.
    if (answer == CRecoveryQuestionBox::Answer::Unanswered || closed()) {
        return;
    }

    std::vector<std::string> outcomes;
    bool restored = false;
    if (answer == CRecoveryQuestionBox::Answer::Restore) {
        // The claim moves into the document only on Restore; if restoreRecording gives nothing
        // back, `restored` stays false and the newest is written as files below instead.
        if (const auto journal = doc.restoreRecording(newest.recording, std::move(newest.claim))) {
            restored = true;
            if (!journal->ok()) {
                tellProblem(frame, journal->reason());
            }
            frame.updateCommandUi();
        }
    }
    if (!restored) {
        outcomes.push_back(saveAsFile(newest, places));
    }
    // Index 0 is the newest, handled above, so the loop starts at 1.
    for (std::size_t i = 1; i < interrupted.found.size(); ++i) {
        outcomes.push_back(saveAsFile(interrupted.found[i], places));
    }
    if (outcomes.empty()) {
        return;
    }
    QString message;
    for (const std::string& outcome : outcomes) {
        message += (message.isEmpty() ? QString() : QStringLiteral("\n\n")) + text(outcome);
    }
    QMessageBox::information(&frame, QStringLiteral("Quelm"), message);
}

} // namespace quelm
