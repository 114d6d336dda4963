/*
 * Drives the Qt side of the Run command: the sample-rate dialog's checks and fonts,
 * CRunPromptDialogs' save question followed by the rate dialog, and CRecordingDriver's sample
 * timer. Each ModalResponder is set up before the call that opens a modal, and its callback drives
 * the widget it is handed. A responder made inside another callback is given that modal as parent,
 * so it catches the box that modal raises. The driver tests pair a RecordingHarness with a
 * CRecordingDriver and read the timer's state after each frame, Run, paint, Stop or tick.
 */
#include "qt/realtime/recording_driver_qt.h"
#include "widgets/realtime/run_prompt_dialogs.h"
#include "widgets/realtime/sample_rate_dialog.h"

#include "realtime/recording_harness.h"
#include "support/dismiss_attempts.h"
#include "support/modal_dialog_responder.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/qt_signal_counter.h"
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace quelm::test {
namespace {

// Returns the first child push button whose text is exactly OK, or nullptr. Callers click the
// result at once, so the dialogs' OK buttons must keep that exact text.
QPushButton* okButton(QWidget* dialog) {
    for (auto* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == "OK") {
            return button;
        }
    }
    return nullptr;
}

TEST(SampleRateDialog, RefusesANonIntegerAndStaysOpen) {
    CSampleRateDialog dialog(4);
    EXPECT_EQ(dialog.windowTitle(), "Sample Rate Setup");
    EXPECT_EQ(dialog.rateEdit()->text(), "4");
    QString refusal;
    bool stayedOpen = false;
    // Enters 2.5 and presses OK, which raises the refusal box. The nested responder must exist
    // before that click so it can read the box and close it. Then -5 is entered and accepted,
    // since the dialog itself takes any integer.
    ModalResponder answer([&](QWidget* modal) {
        modal->findChild<QLineEdit*>()->setText("2.5");
        ModalResponder message(
            [&](QWidget* box) {
                refusal = qobject_cast<QMessageBox*>(box)->text();
                EXPECT_EQ(box->windowTitle(), "Quelm");
                qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
            },
            modal);
        okButton(modal)->click();
        // A refused OK must leave the rate dialog on screen for another try.
        stayedOpen = modal->isVisible();
        modal->findChild<QLineEdit*>()->setText("-5");
        okButton(modal)->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(refusal, "Please enter an integer.");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dialog.seconds(), -5) << "the Run command makes it 1";
}

TEST(SampleRateDialog, LabelsAndOkUseArial15Medium) {
    CSampleRateDialog dialog(1);
    EXPECT_EQ(dialog.rateEdit()->text(), "1");
    const QFont font = okButton(&dialog)->font();
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(font.pixelSize(), 15);
    EXPECT_EQ(font.weight(), QFont::Medium);
}

TEST(RunPromptDialogs, YesToTheSaveQuestionRunsSaveThenTheRateApplies) {
    RecordingHarness h;
    // One frame, a Run at 1 s, a recorded frame, Stop, then another frame. The store now holds
    // data, so the next Run asks whether to save it.
    h.frame(100);
    h.run(1);
    h.frame(101);
    h.control.stop();
    h.frame(102);

    CRunPromptDialogs prompts(nullptr);
    int saves = 0;
    prompts.setSaveCommand([&] { ++saves; });
    QString question;
    int preset = 0;
    std::unique_ptr<ModalResponder> rate;
    ModalResponder answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        question = box->text();
        EXPECT_EQ(box->windowTitle(), "Quelm");
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        // Made inside the save-question callback so it waits for the rate dialog that Yes leads
        // to. It is kept outside in a unique_ptr so the test can check afterwards that it
        // responded.
        rate = std::make_unique<ModalResponder>(
            [&](QWidget* dialog) {
                auto* rateDialog = qobject_cast<CSampleRateDialog*>(dialog);
                ASSERT_NE(rateDialog, nullptr);
                preset = rateDialog->rateEdit()->text().toInt();
                // An entered 0 still ends as a period of 1 s, as the samplePeriod check below
                // shows.
                rateDialog->rateEdit()->setText("0");
                okButton(rateDialog)->click();
            },
            box);
        box->button(QMessageBox::Yes)->click();
    });
    h.control.run(prompts);
    ASSERT_TRUE(rate && rate->responded());
    EXPECT_EQ(question, "Do you want to save the existing graph data before continuing?");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(preset, 1);
    EXPECT_EQ(h.store.samplePeriod(), SamplePeriod{1});
    EXPECT_TRUE(h.control.runPending());
}

// A No lets the next recording overwrite this one: Escape and the close button
// must not give it.
TEST(RunPromptDialogs, OnlyADeliberateNoAnswersTheSaveQuestion) {
    CRunPromptDialogs prompts(nullptr);
    // Each pass first tries Escape and the close button, and the box must still be open
    // afterwards. Only the clicked Yes or No decides the return value.
    for (const auto button : {QMessageBox::Yes, QMessageBox::No}) {
        bool openAfterwards = false;
        ModalResponder answer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            tryToDismiss(box);
            openAfterwards = box->isVisible();
            box->button(button)->click();
        });
        EXPECT_EQ(prompts.askSaveExistingData(), button == QMessageBox::Yes);
        ASSERT_TRUE(answer.responded());
        EXPECT_TRUE(openAfterwards) << "Escape or the close button answered the question";
    }
}

TEST(RecordingDriver, RunRearmsTheSampleTimerAtTheNextPaint) {
    RecordingHarness h;
    CRecordingDriver driver(h.control);
    SignalCounter updates(&driver, &CRecordingDriver::viewsNeedUpdate);
    SignalCounter commits(&driver, &CRecordingDriver::sampleCommitted);
    // A paint before any Run has no period to arm the timer with.
    driver.graphPainted();
    EXPECT_FALSE(driver.sampleTimer().isActive()) << "no period before the first Run";

    h.frame(100);
    h.run(3);
    EXPECT_EQ(updates.count(), 1);
    // Run only asks the views to update. The paint that follows arms the timer, at 3 s = 3000 ms.
    EXPECT_FALSE(driver.sampleTimer().isActive());
    driver.graphPainted();
    EXPECT_TRUE(driver.sampleTimer().isActive());
    EXPECT_EQ(driver.sampleTimer().interval(), 3000);

    h.frame(101);
    h.control.sampleTimerTick();
    EXPECT_EQ(commits.count(), 1);
}

// The timer wakes the program only while its ticks can commit: from the re-arm
// of a confirmed Run until the recording ends, however it ends.
TEST(RecordingDriver, TheSampleTimerRunsOnlyWhileARecordingRuns) {
    RecordingHarness h;
    CRecordingDriver driver(h.control);
    // Each Run is followed by a paint, because that paint is what arms the timer.
    const auto runAndPaint = [&](std::optional<int> seconds) {
        h.run(seconds);
        driver.graphPainted();
    };
    h.frame(100);

    runAndPaint(2);
    EXPECT_TRUE(driver.sampleTimer().isActive()) << "armed, waiting for the first frame";
    EXPECT_EQ(driver.sampleTimer().interval(), 2000);
    h.frame(101);
    h.control.stop();
    EXPECT_FALSE(driver.sampleTimer().isActive()) << "Stop";

    h.frame(102);
    runAndPaint(std::nullopt);
    EXPECT_FALSE(driver.sampleTimer().isActive()) << "a Run whose rate dialog was cancelled";

    runAndPaint(4);
    EXPECT_TRUE(driver.sampleTimer().isActive());
    EXPECT_EQ(driver.sampleTimer().interval(), 4000);
    h.control.stopForLinkLoss();
    EXPECT_FALSE(driver.sampleTimer().isActive()) << "a lost link";

    h.frame(103);
    runAndPaint(1);
    // Each pass commits one sample with a new time. The timer must still be running before every
    // frame up to the limit.
    for (int i = 0; i < kMostRecordedSamples; ++i) {
        ASSERT_TRUE(driver.sampleTimer().isActive()) << i;
        h.frame(104 + i);
        h.control.sampleTimerTick();
    }
    // After kMostRecordedSamples commits, this frame finds the store full, and the recording ends
    // with the timer off.
    h.frame(200000);
    EXPECT_FALSE(driver.sampleTimer().isActive()) << "a full store";
    EXPECT_EQ(h.store.sampleCount(), kMostRecordedSamples);
}

} // namespace
} // namespace quelm::test
