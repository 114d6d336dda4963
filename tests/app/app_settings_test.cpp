// The program's own settings wiring, start to close: what the file says at start reaches
// the window, what the user changes reaches the file at close, and the rest of the file
// stays as the user wrote it.

#include "core/app/tav_doc.h"
#include "qt/files/documents_folder_qt.h"
#include "widgets/alarms/alarm_panel.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/tav_app.h"
#include "widgets/app/tav_view.h"
#include "widgets/common/numeric_edit.h"
#include "widgets/realtime/graph_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quelm {
namespace {

namespace fs = std::filesystem;

// The file is read in binary mode so CRLF line endings can be compared byte for byte.
std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AppSettings, StartReadsTheFileAndCloseWritesWhatChanged) {
    // This is the program's real settings path under the documents folder, so each test writes the
    // file it needs before starting the app.
    const fs::path ini = documentsFolder() / "Quelm" / "Quelm.ini";
    fs::create_directories(ini.parent_path());
    // The input mixes a comment line, known sections and a user section [Mine], all with CRLF, to
    // prove the close-time write keeps everything it does not own.
    std::ofstream(ini, std::ios::binary) << "; my meter\r\n"
                                            "[COMInfo]\r\nCOM num=3\r\n"
                                            "[Alarmhi2Info]\r\nHi2 limit=900.0\r\n"
                                            "[YGAINInfo]\r\nGAIN num=5\r\n"
                                            "[Mine]\r\nkeep=this\r\n";
    StartOptions options;
    // A device path that cannot exist lets the app start without opening a real serial port.
    options.device = QStringLiteral("/nonexistent/ttyQUELM"); // no real port is touched
    CTavApp app(options);
    ASSERT_TRUE(app.initInstance());
    CMainFrame& frame = *app.mainFrame();
    CAlarmPanel& alarms = *frame.view()->alarmPanel();

    // The device named on the command line is none of the numbered ports: none is ticked,
    // and a port chosen now is kept for the next start.
    EXPECT_FALSE(frame.commandAction(cmd::kCom3)->isChecked());
    EXPECT_EQ(alarms.limitField(LimitField::IrTHigh)->text(), QStringLiteral("900.0"));
    // A stored gain index of 5 shows up as a yGain of 50 in the live view.
    EXPECT_EQ(app.document().live().yScale().yGain, 50) << "gain index 5";

    frame.runCommand(cmd::kCom2);
    EXPECT_FALSE(frame.commandAction(cmd::kCom2)->isChecked());
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(alarms.limitField(LimitField::IrTHigh), &up);
    EXPECT_EQ(alarms.limitField(LimitField::IrTHigh)->text(), QStringLiteral("900.1"));
    EXPECT_EQ(contentsOf(ini).find("COM num=2"), std::string::npos) << "written only at close";

    ASSERT_TRUE(frame.close());
    // Changed values are rewritten in place, and the comment and [Mine] survive unchanged. Alarm
    // sections missing from the file are appended at the end with their defaults, in the order
    // hi1, hi3, then low1 to low3.
    EXPECT_EQ(contentsOf(ini), "; my meter\r\n"
                               "[COMInfo]\r\nCOM num=2\r\n"
                               "[Alarmhi2Info]\r\nHi2 limit=900.1\r\n"
                               "[YGAINInfo]\r\nGAIN num=5\r\n"
                               "[Mine]\r\nkeep=this\r\n"
                               "[Alarmhi1Info]\r\nHi1 limit=140.0\r\n"
                               "[Alarmhi3Info]\r\nHi3 limit=5900.0\r\n"
                               "[Alarmlow1Info]\r\nLow1 limit=0.0\r\n"
                               "[Alarmlow2Info]\r\nLow2 limit=0.0\r\n"
                               "[Alarmlow3Info]\r\nLow3 limit=0.0\r\n");
}

TEST(AppSettings, UnreadableSettingsAreToldAndLeftAlone) {
    const fs::path ini = documentsFolder() / "Quelm" / "Quelm.ini";
    fs::remove_all(ini);
    // A directory in the file's place makes reading fail without needing permission tricks.
    fs::create_directories(ini); // a folder where the file belongs: it cannot be read
    StartOptions options;
    options.device = QStringLiteral("/nonexistent/ttyQUELM");
    CTavApp app(options);
    ASSERT_TRUE(app.initInstance());
    CMainFrame& frame = *app.mainFrame();
    // Events are processed first so the start-up message has been posted to the frame before it is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.timedMessageText().startsWith(QStringLiteral("Could not read \"") +
                                                    QString::fromStdString(ini.string())))
        << frame.timedMessageText().toStdString();
    EXPECT_TRUE(frame.timedMessageText().endsWith(
        QStringLiteral("The defaults are used and the file is left as it is.")));
    ASSERT_TRUE(frame.close());
    // Close must not replace the directory with a file. It is removed afterwards so later tests
    // can write the settings file.
    EXPECT_TRUE(fs::is_directory(ini));
    fs::remove_all(ini);
}

StartOptions withoutMeter() {
    StartOptions options;
    options.device = QStringLiteral("/nonexistent/ttyQUELM");
    return options;
}

void writeIni(const fs::path& ini, const std::string& text) {
    fs::create_directories(ini.parent_path());
    std::ofstream(ini, std::ios::binary) << text;
}

TEST(AppSettings, AWindowTheUserMovedStartsThereAgain) {
    const fs::path ini = documentsFolder() / "Quelm" / "Quelm.ini";
    // Only a user section is stored, so the window has no stored place at the first start.
    writeIni(ini, "[Mine]\r\nkeep=this\r\n");
    {
        CTavApp app(withoutMeter());
        ASSERT_TRUE(app.initInstance());
        CMainFrame& frame = *app.mainFrame();
        frame.showNormal();
        frame.setGeometry(40, 30, 500, 400);
        QCoreApplication::processEvents();
        ASSERT_TRUE(frame.close());
    }
    const std::string written = contentsOf(ini);
    EXPECT_NE(written.find("[Mine]\r\nkeep=this\r\n"), std::string::npos) << written;
    // The moved geometry is stored as x, y, width, height and a trailing 0.
    EXPECT_NE(written.find("[WindowInfo]\r\nPlace=40 30 500 400 0\r\n"), std::string::npos)
        << written;

    CTavApp again(withoutMeter());
    ASSERT_TRUE(again.initInstance());
    EXPECT_FALSE(again.mainFrame()->isMaximized());
    EXPECT_EQ(again.mainFrame()->geometry(), QRect(40, 30, 500, 400));
    ASSERT_TRUE(again.mainFrame()->close());
    // At the second start the window opens where it was left and is closed unmoved, so the file
    // stays byte-identical.
    EXPECT_EQ(contentsOf(ini), written) << "left where it started: nothing more to keep";
}

TEST(AppSettings, AnUnmovedWindowKeepsNoPlaceAndABadOneStartsMaximised) {
    const fs::path ini = documentsFolder() / "Quelm" / "Quelm.ini";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The cases are no entry, a place off the screen, a negative x, a non-number, only four
    // fields, and a negative height.
    for (const char* stored : {"", "5000 5000 500 400 0", "-900 30 500 400 0", "40 30 five 400 0",
                               "40 30 500 400", "40 30 500 -400 1"}) {
        const std::string before =
            *stored ? "[WindowInfo]\r\nPlace=" + std::string(stored) + "\r\n" : std::string();
        writeIni(ini, before);
        CTavApp app(withoutMeter());
        ASSERT_TRUE(app.initInstance());
        // Each of these starts the window maximised, with its normal geometry set to the screen's
        // available area.
        EXPECT_TRUE(app.mainFrame()->isMaximized()) << stored;
        EXPECT_EQ(app.mainFrame()->normalGeometry(), screen) << stored;
        ASSERT_TRUE(app.mainFrame()->close());
        // Nothing written about the window: a damaged value stays as the user left it.
        const std::string after = contentsOf(ini);
        // When a damaged entry was written, it is still at offset 0; with none written, none
        // appears. Either way close added no window entry.
        EXPECT_EQ(after.find("[WindowInfo]"), before.empty() ? std::string::npos : 0) << after;
        EXPECT_TRUE(after.starts_with(before)) << after;
    }
}

} // namespace
} // namespace quelm
