/*
 * Drives the save prompts with no one at the screen. Before each blocking call, a test creates a
 * ModalResponder whose callback gets the modal widget that opens. The callback records what the
 * widget shows, then accepts it, rejects it or clicks one of its buttons, so the call returns. The
 * tests check the file chooser's filter, folder, suggested name, suffix and overwrite option,
 * cancelling it, the replace question, the failure message, a close question that survives
 * dismissal, and the wait cursor.
 */
#include "core/formats/save_paths.h"
#include "widgets/files/save_prompt_dialogs.h"

#include "support/dismiss_attempts.h"
#include "support/modal_dialog_responder.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace quelm::test {
namespace {

// Gives the QString form of a path, so a folder can be compared with what the dialog reports.
QString q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

TEST(SavePromptDialogs, FileDialogShowsTheFilterFolderAndName) {
    TempDir dir;
    CSavePromptDialogs prompts(nullptr);
    QStringList filters;
    QString folder;
    QString suffix;
    QString shownName;
    bool confirmsOverwrite = true;
    ModalResponder answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        folder = dialog->directory().absolutePath();
        suffix = dialog->defaultSuffix();
        // Reads true when DontConfirmOverwrite is unset, that is, when the chooser would ask about
        // replacing by itself.
        confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(nameEdit, nullptr);
        shownName = nameEdit->text();
        // The name is typed without an extension, so the result is checked after
        // withDefaultExtension below: test becomes test.RavDat.
        nameEdit->setText("test");
        // QFileDialog does not make accept public, so it is called through QDialog. The call is
        // virtual, so the file dialog's own accept still runs and takes the typed name.
        static_cast<QDialog*>(dialog)->accept();
    });
    // The timestamp-shaped name is expected back unchanged as the suggested name.
    const auto chosen = prompts.choosePath(dir.path(), "26-12-06 15.45.14");
    ASSERT_TRUE(answer.responded());
    EXPECT_EQ(filters, QStringList{"DataLogger Files (*.RavDat)"});
    EXPECT_EQ(folder, q(dir.path()));
    EXPECT_EQ(suffix, "RavDat");
    EXPECT_EQ(shownName, "26-12-06 15.45.14");
    EXPECT_FALSE(confirmsOverwrite) << "Save asks once the extension is on the name";
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(withDefaultExtension(*chosen), dir.path() / "test.RavDat");
}

TEST(SavePromptDialogs, CancelChoosesNothing) {
    TempDir dir;
    CSavePromptDialogs prompts(nullptr);
    ModalResponder answer([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    // Rejecting the chooser makes choosePath return an empty optional rather than a path.
    EXPECT_EQ(prompts.choosePath(dir.path(), "name"), std::nullopt);
}

TEST(SavePromptDialogs, ReplaceQuestionAndFailureMessage) {
    CSavePromptDialogs prompts(nullptr);
    // Both answers are tried with the same text and title, so the true and the false result of
    // confirmReplace are both checked.
    for (const auto button : {QMessageBox::Yes, QMessageBox::No}) {
        QString text;
        QString title;
        ModalResponder answer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            text = box->text();
            title = box->windowTitle();
            box->button(button)->click();
        });
        // Only Yes makes confirmReplace return true.
        EXPECT_EQ(prompts.confirmReplace("/data/test.RavDat"), button == QMessageBox::Yes);
        EXPECT_EQ(title, "Quelm");
        EXPECT_EQ(text, "/data/test.RavDat already exists.\nDo you want to replace it?");
    }

    QString shown;
    ModalResponder answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // The message is shown unchanged, blank line included.
    prompts.showFailure("The recording was not saved.\n\nThe disk is full.");
    EXPECT_EQ(shown, "The recording was not saved.\n\nThe disk is full.");
}

// A No at the close loses the recording: Escape and the close button must not give it.
TEST(SavePromptDialogs, OnlyADeliberateNoAnswersTheCloseQuestion) {
    for (const auto button : {QMessageBox::Yes, QMessageBox::No}) {
        QString text;
        bool openAfterwards = false;
        ModalResponder answer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            text = box->text();
            // The box must still be open after the dismissal attempts; only then does the real
            // button click give the answer.
            tryToDismiss(box);
            openAfterwards = box->isVisible();
            box->button(button)->click();
        });
        // Yes asks for a save and gives true. No gives false.
        EXPECT_EQ(askSaveBeforeClosing(nullptr), button == QMessageBox::Yes);
        ASSERT_TRUE(answer.responded());
        EXPECT_EQ(text, "Do you want to save the data before closing?");
        EXPECT_TRUE(openAfterwards) << "Escape or the close button answered the question";
    }
}

TEST(SavePromptDialogs, WaitCursorWhileWriting) {
    CSavePromptDialogs prompts(nullptr);
    // While waiting is on, the application's override cursor is the wait cursor.
    prompts.setWaiting(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    prompts.setWaiting(false);
    // After setWaiting(false) no override cursor is left, so the on and off pair restores the
    // cursor stack as it was.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace quelm::test
