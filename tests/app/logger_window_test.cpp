// File > Open, `quelm FILE.RavDat` and files dropped onto the window: the "Graph" window in
// the program.

#include "core/app/tav_doc.h"
#include "core/formats/data_file.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/files/documents_folder_qt.h"
#include "support/modal_dialog_responder.h"
#include "support/temp_dir.h"
#include "widgets/app/app_command_line.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/tav_app.h"
#include "widgets/app/tav_view.h"
#include "widgets/logger/logger_graph_dialog.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTableWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace quelm {
namespace {

// Writes `count` identical samples with a fixed start, a rate of 1 and a y axis of {10, 0},
// encoded into the data-file format under any name the caller picks. The tests give these files a
// .RavDat or a .CH4 name. The temporary stream is flushed and closed at the end of its statement,
// so the file is complete before the path is returned.
std::filesystem::path writeDataFile(const std::filesystem::path& folder, const char* name,
                                    int count) {
    Recording rec;
    for (int s = 0; s < count; ++s) {
        rec.samples.push_back({20.0f, 21.0f, 1.0f, 2.0f, 3.0f});
    }
    rec.start = recordingStartAt(1796571910);
    rec.sampleRate = 1;
    rec.yAxis = {10, 0};
    const std::vector<std::uint8_t> bytes = encodeDataFile(rec);
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Open makes one child window of the frame. The document marks it open at once and shown only
// after events are processed. Open is disabled once the command UI is refreshed, and asking the
// view to open again returns the same window.
TEST(LoggerWindowInTheProgram, FileOpenCreatesOneGraphWindowAtATime) {
    CTavDoc doc{documentsFolder()};
    CMainFrame frame{doc};
    frame.show();
    QApplication::processEvents();
    QAction* open = frame.commandAction(cmd::kOpen);
    ASSERT_TRUE(open->isEnabled());

    frame.runCommand(cmd::kOpen);
    CLoggerGraphDlg* window = frame.view()->loggerWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Graph");
    EXPECT_EQ(window->parentWidget(), &frame);
    EXPECT_TRUE(doc.loggerReview().flags().loggerOpen);
    QApplication::processEvents();
    EXPECT_TRUE(doc.loggerReview().flags().loggerShown);
    frame.updateCommandUi();
    EXPECT_FALSE(open->isEnabled()) << "disabled once the window has painted";
    EXPECT_EQ(frame.view()->openLoggerWindow(), window) << "never a second window";

    window->close();
    // DeferredDelete events are sent explicitly because processEvents alone does not deliver them
    // here. Only then does the view report no window and Open become enabled again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(frame.view()->loggerWindow(), nullptr);
    EXPECT_TRUE(open->isEnabled());
    frame.runCommand(cmd::kOpen);
    EXPECT_NE(frame.view()->loggerWindow(), nullptr);
}

// Of the three files, the middle one is plain text. Loading gives one "Invalid Format!" message
// and keeps the other two, and the last one (7 samples, named .CH4) is the one shown.
TEST(LoggerWindowInTheProgram, DataFilesOnTheCommandLineAreLoadedAndTheLastShown) {
    test::TempDir dir;
    const auto a = writeDataFile(dir.path(), "a.RavDat", 3);
    const auto bad = dir.path() / "bad.RavDat";
    std::ofstream(bad) << "not a data file";
    const auto b = writeDataFile(dir.path(), "b.CH4", 7);

    StartOptions options;
    // A device path inside the empty temp folder cannot exist, so the program starts with no
    // meter.
    options.device = QString::fromStdString((dir.path() / "no-such-device").string());
    options.dataFiles = {QString::fromStdString(a.string()), QString::fromStdString(bad.string()),
                         QString::fromStdString(b.string())};
    QString told;
    // readMessage stores the text of the message box into `told`. The responder must exist before
    // initInstance because the message appears while the program starts.
    test::ModalResponder responder(test::readMessage(told));
    CTavApp app(options);
    ASSERT_TRUE(app.initInstance());
    EXPECT_EQ(told, "Invalid Format!");

    CLoggerGraphDlg* window = app.mainFrame()->view()->loggerWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->list()->rowCount(), 2);
    EXPECT_EQ(app.document().loggerReview().shown().sampleCount(), 7);
    EXPECT_TRUE(app.mainFrame()->isVisible()) << "the program goes on";
}

// The file name's raw bytes go through argv and the command-line parser. Any modal dialog fails
// the test, so the non-UTF-8 name must load without a message.
TEST(LoggerWindowInTheProgram, ADataFileNamedInBytesThatAreNotUtf8IsLoaded) {
    test::TempDir dir;
    const auto file = writeDataFile(dir.path(), "caf\xe9.RavDat", 4); // Latin-1 "cafe"
    std::string program = "quelm";
    std::string device = "--device=" + (dir.path() / "no-such-device").string();
    std::string name = file.native();
    // The argv pointers point into the std::strings above, which stay alive for as long as the
    // parser and the app use them.
    char* argv[] = {program.data(), device.data(), name.data()};

    AppCommandLine commandLine;
    ASSERT_TRUE(commandLine.parse(programArguments(3, argv)));
    test::ModalResponder responder([](QWidget* modal) {
        ADD_FAILURE() << "unexpected message: "
                      << qobject_cast<QMessageBox*>(modal)->text().toStdString();
        modal->close();
    });
    CTavApp app(commandLine.options());
    ASSERT_TRUE(app.initInstance());
    CLoggerGraphDlg* window = app.mainFrame()->view()->loggerWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->list()->rowCount(), 1);
    EXPECT_EQ(app.document().loggerReview().shown().sampleCount(), 4);
}

// A drag as a file manager makes it: each file's name as its bytes, percent-encoded.
std::unique_ptr<QMimeData> fileDrag(const std::vector<std::string>& urls) {
    // QUrl::fromEncoded takes the bytes as already percent-encoded, so a byte that is not UTF-8
    // stays as its %XX escape.
    auto mime = std::make_unique<QMimeData>();
    QList<QUrl> list;
    for (const std::string& url : urls) {
        list << QUrl::fromEncoded(QByteArray::fromStdString(url));
    }
    mime->setUrls(list);
    return mime;
}

// Percent-encodes each byte of the native path except '/' and the unreserved characters. For
// example, a space becomes %20 and the byte 0xE9 becomes %E9.
std::string fileUrl(const std::filesystem::path& path) {
    return "file://" +
           QByteArray::fromStdString(path.native()).toPercentEncoding("/").toStdString();
}

const QPoint kDropPoint(400, 300);

bool dragTaken(CMainFrame& frame, const QMimeData& mime) {
    // The events live on the stack and refer to `mime`, which the caller keeps alive. Whether the
    // frame accepted the event is the result.
    QDragEnterEvent enter(kDropPoint, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    return enter.isAccepted();
}

bool dropTaken(CMainFrame& frame, const QMimeData& mime) {
    QDropEvent drop(QPointF(kDropPoint), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    return drop.isAccepted();
}

StartOptions withoutMeter(const test::TempDir& dir) {
    StartOptions options;
    options.device = QString::fromStdString((dir.path() / "no-such-device").string());
    return options;
}

// A drop follows the same rules as the command line: the UTF-8 and the non-UTF-8 names both load,
// the text file gives one message, and the last file is shown.
TEST(DroppingFiles, DroppedDataFilesOpenInTheGraphWindowAsOnTheCommandLine) {
    test::TempDir dir;
    const auto a = writeDataFile(dir.path(), "Messung \xc3\x84\xe6\xb8\xac.RavDat", 3); // UTF-8
    const auto bad = dir.path() / "bad.RavDat";
    std::ofstream(bad) << "not a data file";
    const auto b = writeDataFile(dir.path(), "caf\xe9.CH4", 7); // Latin-1: not UTF-8

    CTavApp app(withoutMeter(dir));
    ASSERT_TRUE(app.initInstance());
    CMainFrame& frame = *app.mainFrame();
    EXPECT_EQ(frame.view()->loggerWindow(), nullptr);

    const auto drag = fileDrag({fileUrl(a), fileUrl(bad), fileUrl(b)});
    EXPECT_TRUE(dragTaken(frame, *drag));
    QString told;
    // The responder is set after the drag-enter check but before the drop, since only the drop
    // loads files.
    test::ModalResponder responder(test::readMessage(told));
    EXPECT_TRUE(dropTaken(frame, *drag));
    // Events the drop left pending are processed before the message and the window are checked.
    QApplication::processEvents();
    EXPECT_EQ(told, "Invalid Format!") << "the file that is none is told, as at start";

    CLoggerGraphDlg* window = frame.view()->loggerWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->list()->rowCount(), 2);
    EXPECT_EQ(app.document().loggerReview().shown().sampleCount(), 7) << "the last one shown";
}

TEST(DroppingFiles, DragsOfOtherThingsAreRefused) {
    test::TempDir dir;
    CTavApp app(withoutMeter(dir));
    ASSERT_TRUE(app.initInstance());
    CMainFrame& frame = *app.mainFrame();
    const std::string data = fileUrl(dir.path() / "a.RavDat");
    // Refused: a non-data extension, a mix in which only one file is data (so a drag is all or
    // nothing), a name ending .txt after the data extension, a non-file URL and an empty list.
    // Both the drag-enter and the drop must refuse each one.
    const std::vector<std::vector<std::string>> refused{
        {fileUrl(dir.path() / "notes.txt")},
        {data, fileUrl(dir.path() / "notes.txt")},
        {fileUrl(dir.path() / "a.RavDat.txt")},
        {"https://example.com/a.RavDat"},
        {},
    };
    for (const auto& urls : refused) {
        const auto drag = fileDrag(urls);
        // The last URL labels the failing case; the empty list is labelled with an empty string.
        EXPECT_FALSE(dragTaken(frame, *drag)) << (urls.empty() ? "" : urls.back());
        EXPECT_FALSE(dropTaken(frame, *drag)) << (urls.empty() ? "" : urls.back());
    }
    QApplication::processEvents();
    EXPECT_EQ(frame.view()->loggerWindow(), nullptr) << "nothing was opened";

    // None of these files exist, so acceptance is judged by name alone, and the extension match
    // ignores case.
    for (const char* name : {"A.RAVDAT", "b.ch4", "c.RavDat"}) {
        EXPECT_TRUE(dragTaken(frame, *fileDrag({fileUrl(dir.path() / name)}))) << name;
    }
}

} // namespace
} // namespace quelm
