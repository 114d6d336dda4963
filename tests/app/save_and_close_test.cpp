// Save and the close sequence as the main window wires them.

#include "core/app/tav_doc.h"
#include "core/formats/data_file.h"
#include "core/realtime/live_sample_store.h"
#include "qt/files/documents_folder_qt.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/quit_signals_qt.h"
#include "widgets/app/tav_app.h"
#include "widgets/app/tav_view.h"

#include "support/modal_dialog_responder.h"
#include "support/recorded_store.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>

namespace quelm {
namespace {

using test::ModalResponder;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Appends `samples` samples to the live recording. Only the first channel changes, by 1.0 per
// sample, starting at 20.0.
void record(CTavDoc& doc, int samples) {
    test::StoreRecorder(doc.live().recording(), 2, 1796571910).addMany(samples, [](int i) {
        return ChannelValues{20.0f + float(i), 25.0f, 1.5f, 12.0f, 0.5f};
    });
}

// Types `name` into the Save dialog, or cancels it when `name` is empty.
void answerSaveDialog(QWidget* modal, const QString& name) {
    // `qobject_cast` gives null when the modal window is not a file dialog. The `ASSERT` then ends
    // this helper early, and the test goes on without answering.
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr) << "not the Save dialog";
    if (name.isEmpty()) {
        dialog->reject();
        return;
    }
    // Relies on a line edit with the object name "fileNameEdit" inside the dialog.
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
    static_cast<QDialog*>(dialog)->accept();
}

class SaveWiring : public testing::Test {
protected:
    // Each test starts with the window shown at 1600 x 900 and its pending events processed.
    SaveWiring() {
        frame.resize(1600, 900);
        frame.show();
        QApplication::processEvents();
    }

    // `doc` is declared before `frame`, so it exists when the frame is built and outlives it.
    CTavDoc doc{documentsFolder()};
    CMainFrame frame{doc};
};

TEST_F(SaveWiring, FileSaveIsAvailableOnceASampleIsRecordedAndWritesBothFiles) {
    // With no samples, Save is disabled. After three samples, the next `updateCommandUi` enables
    // it.
    frame.updateCommandUi();
    EXPECT_FALSE(frame.commandAction(cmd::kSave)->isEnabled());
    record(doc, 3);
    frame.updateCommandUi();
    ASSERT_TRUE(frame.commandAction(cmd::kSave)->isEnabled());

    ModalResponder answer([](QWidget* modal) { answerSaveDialog(modal, "wired"); });
    frame.commandAction(cmd::kSave)->trigger();
    ASSERT_TRUE(answer.responded());

    const auto folder = doc.settings().folder();
    // The data file must equal, byte for byte, the encoding of the live recording's snapshot. A
    // csv file of the same base name must also exist.
    const auto expected = encodeDataFile(doc.live().snapshot());
    EXPECT_EQ(contents(folder / "wired.RavDat"), std::string(expected.begin(), expected.end()));
    EXPECT_TRUE(std::filesystem::exists(folder / "wired.csv"));
}

TEST_F(SaveWiring, RunsSaveQuestionReachesTheSameSave) {
    record(doc, 2);
    ModalResponder answer([](QWidget* modal) { answerSaveDialog(modal, "from-run"); });
    // The Run prompt's "save existing data" path opens the same Save dialog and writes to the same
    // folder.
    frame.view()->runPrompts().saveExistingData();
    ASSERT_TRUE(answer.responded());
    EXPECT_TRUE(std::filesystem::exists(doc.settings().folder() / "from-run.RavDat"));
}

// The whole program's close: settings, the question, Save, the port.
TEST(CloseWiring, YesThenCancelAsksAgainAndNoCloses) {
    StartOptions options;
    // The device does not exist, so no port is held while the program closes.
    options.device = QStringLiteral("/dev/quelm-no-such-tty");
    CTavApp app(options);
    ASSERT_TRUE(app.initInstance());
    record(app.document(), 2);

    QStringList seen;
    // Question: Yes; Save dialog: cancel; question again: No.
    const QList<std::function<void(QWidget*)>> answers = {
        [&](QWidget* m) {
            auto* box = qobject_cast<QMessageBox*>(m);
            seen << box->text();
            box->button(QMessageBox::Yes)->click();
        },
        [&](QWidget* m) {
            seen << QStringLiteral("save dialog");
            answerSaveDialog(m, {});
        },
        [&](QWidget* m) {
            auto* box = qobject_cast<QMessageBox*>(m);
            seen << box->text();
            EXPECT_EQ(box->buttons().size(), 2) << "Yes and No only";
            box->button(QMessageBox::No)->click();
        },
    };
    // Answers each new modal window in turn.
    qsizetype next = 0;
    QPointer<QWidget> answered;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != answered && next < answers.size()) {
            answered = modal;
            answers[next++](modal);
        }
    });
    poll.start(ModalResponder::kPollMs);

    // `close` returns true only after the second question is answered No. The settings file
    // already exists by then, since settings are written first.
    EXPECT_TRUE(app.mainFrame()->close());
    EXPECT_EQ(seen, QStringList({"Do you want to save the data before closing?", "save dialog",
                                 "Do you want to save the data before closing?"}));
    EXPECT_TRUE(std::filesystem::exists(app.document().settings().file()))
        << "the settings are written first";
}

// A stop signal that comes while the close question waits dismisses it; that is
// nobody's No, and the recording is saved under its default name.
TEST(CloseWiring, AStopSignalDuringTheCloseQuestionSavesTheRecording) {
    StartOptions options;
    options.device = QStringLiteral("/dev/quelm-no-such-tty");
    CTavApp app(options);
    // The initialisation callback connects the quit signals to the frame's close.
    ASSERT_TRUE(app.initInstance([](CMainFrame& frame) { closeOnQuitSignals(frame); }));
    record(app.document(), 3);
    const auto folder = app.document().settings().folder();

    QString asked;
    // SIGTERM is raised from inside the question's answer, while the question is still open.
    ModalResponder stop([&](QWidget* modal) {
        asked = qobject_cast<QMessageBox*>(modal)->text();
        std::raise(SIGTERM);
    });
    app.mainFrame()->close();
    EXPECT_EQ(asked, "Do you want to save the data before closing?");

    // Counts the ".RavDat" files in the settings folder: exactly one must exist, saved under its
    // default name.
    int saved = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        saved += entry.path().extension() == ".RavDat" ? 1 : 0;
    }
    EXPECT_EQ(saved, 1);
}

} // namespace
} // namespace quelm
