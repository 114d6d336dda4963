// The File menu's recent files in the program: data files opened and saved join the list,
// which the profile keeps; choosing one opens it as `quelm FILE` does; a missing one leaves
// the list with a message.

#include "core/app/tav_doc.h"
#include "core/formats/data_file.h"
#include "core/realtime/recording_control.h"
#include "qt/app/app_profile_qt.h"
#include "qt/common/filesystem_path_qt.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/tav_app.h"
#include "widgets/app/tav_view.h"
#include "widgets/logger/logger_graph_dialog.h"

#include "support/modal_dialog_responder.h"
#include "support/recorded_store.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QSettings>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace quelm {
namespace {

namespace fs = std::filesystem;

// Builds a recording of `count` identical five-channel samples at rate 1 and encodes it. The bytes
// are written to `path` in binary, and the same path is returned so calls can be chained.
fs::path writeDataFile(const fs::path& path, int count) {
    Recording rec;
    for (int s = 0; s < count; ++s) {
        rec.samples.push_back({20.0f, 21.0f, 1.0f, 2.0f, 3.0f});
    }
    rec.start = recordingStartAt(1796571910);
    rec.sampleRate = 1;
    rec.yAxis = {10, 0};
    const std::vector<std::uint8_t> bytes = encodeDataFile(rec);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Collects the texts of the recent file actions in menu order, for example "&1 b.CH4".
QStringList menuTexts(const CMainFrame& frame) {
    QStringList texts;
    for (const QAction* action : frame.recentFileActions()) {
        texts << action->text();
    }
    return texts;
}

// Reads the list back from the profile through a fresh `QSettings`. The result shows what was
// kept, not what the menu shows.
std::vector<std::string> keptEntries() {
    QSettings profile;
    return loadRecentFiles(profile).entries();
}

// When no item has the text, a non-fatal failure is recorded and nullptr is returned.
QAction* itemFor(const CMainFrame& frame, const QString& text) {
    for (QAction* action : frame.recentFileActions()) {
        if (action->text() == text) {
            return action;
        }
    }
    ADD_FAILURE() << "no recent file item " << text.toStdString();
    return nullptr;
}

class RecentFilesInTheProgram : public testing::Test {
protected:
    // The stored list is cleared so each test starts with no recent files. The device names a path
    // in the temporary folder that does not exist, so no meter is opened.
    RecentFilesInTheProgram() {
        QSettings profile;
        saveRecentFiles(profile, RecentFileList{});
        options_.device = toQString(dir_.path() / "no-such-device");
    }

    test::TempDir dir_;
    StartOptions options_;
};

TEST_F(RecentFilesInTheProgram, OpenedAndSavedDataFilesAreListedAndKeptInTheProfile) {
    const fs::path a = writeDataFile(dir_.path() / "a.RavDat", 3);
    const fs::path b = writeDataFile(dir_.path() / "b.CH4", 5);
    // Files are opened in the given order, so the last one, "b.CH4", ends up on top.
    options_.dataFiles = {toQString(a), toQString(b)};
    CTavApp app(options_);
    ASSERT_TRUE(app.initInstance());
    CMainFrame& frame = *app.mainFrame();
    EXPECT_EQ(menuTexts(frame), QStringList({"&1 b.CH4", "&2 a.RavDat"}));
    EXPECT_EQ(keptEntries(), (std::vector<std::string>{b.string(), a.string()}));

    // Two recorded samples give Save something to write. `updateCommandUi` then refreshes the
    // commands so Save is enabled before it is triggered.
    test::StoreRecorder(app.document().live().recording(), 1, 1796571910).addMany(2, [](int) {
        return ChannelValues{20.0f, 21.0f, 1.0f, 2.0f, 3.0f};
    });
    frame.updateCommandUi();
    // The name is typed without an extension. The list then shows "saved.RavDat", the data file
    // Save wrote.
    test::ModalScript save({test::typeIntoFileDialog(toQString(dir_.path() / "saved"))});
    frame.commandAction(cmd::kSave)->trigger();
    ASSERT_EQ(save.answered(), 1);
    EXPECT_EQ(menuTexts(frame), QStringList({"&1 saved.RavDat", "&2 b.CH4", "&3 a.RavDat"}));

    // Chosen again, a file opens in the "Graph" window and goes back to the top.
    frame.view()->loggerWindow()->close();
    QApplication::processEvents();
    itemFor(frame, "&3 a.RavDat")->trigger();
    CLoggerGraphDlg* window = frame.view()->loggerWindow();
    ASSERT_NE(window, nullptr);
    // One row and three samples match what `writeDataFile` wrote for "a.RavDat".
    EXPECT_EQ(window->list()->rowCount(), 1);
    EXPECT_EQ(app.document().loggerReview().shown().sampleCount(), 3);
    EXPECT_EQ(menuTexts(frame), QStringList({"&1 a.RavDat", "&2 saved.RavDat", "&3 b.CH4"}));

    // The next start reads the list the profile kept.
    StartOptions again;
    again.device = options_.device;
    // A second program, started without data files, builds its menu from the profile alone.
    CTavApp next(again);
    ASSERT_TRUE(next.initInstance());
    EXPECT_EQ(menuTexts(*next.mainFrame()), menuTexts(frame));
}

TEST_F(RecentFilesInTheProgram, AFileNoLongerThereLeavesTheListWithAMessage) {
    const fs::path kept = writeDataFile(dir_.path() / "kept.RavDat", 2);
    const fs::path gone = writeDataFile(dir_.path() / "gone.RavDat", 2);
    options_.dataFiles = {toQString(gone), toQString(kept)};
    CTavApp app(options_);
    ASSERT_TRUE(app.initInstance());
    CMainFrame& frame = *app.mainFrame();
    ASSERT_EQ(menuTexts(frame), QStringList({"&1 kept.RavDat", "&2 gone.RavDat"}));
    // The file is removed only after it is listed, so choosing it finds it gone.
    fs::remove(gone);

    QString told;
    // `readMessage` copies the message box text into `told` when it answers.
    test::ModalResponder answer(test::readMessage(told));
    itemFor(frame, "&2 gone.RavDat")->trigger();
    ASSERT_TRUE(answer.responded());
    EXPECT_EQ(told, toQString(gone) + " is no longer there, so it was taken off the recent files.");
    EXPECT_EQ(menuTexts(frame), QStringList({"&1 kept.RavDat"}));
    EXPECT_EQ(keptEntries(), std::vector<std::string>{kept.string()});
    // The loaded data still holds two samples, as "kept.RavDat" does. Choosing the missing file
    // loaded nothing new.
    EXPECT_EQ(app.document().loggerReview().shown().sampleCount(), 2) << "nothing else loaded";
}

} // namespace
} // namespace quelm
