// File > Export in the main window and the "Graph" window's Export button: the real dialogs
// answered as a user would, the bytes compared with the core's encoder and with what
// quelm-cli export writes for the same recording; the words after a save and an export.

#include "core/app/tav_doc.h"
#include "core/formats/data_file.h"
#include "core/formats/table_export_file.h"
#include "core/resources/command_ids.h"
#include "core/resources/menu_table.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/files/documents_folder_qt.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/tav_view.h"
#include "widgets/logger/logger_graph_dialog.h"
#include "widgets/realtime/y_axis_dialog.h"

#include "support/modal_dialog_responder.h"
#include "support/recorded_store.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quelm {
namespace {

namespace fs = std::filesystem;
using test::ModalResponder;
using test::ModalScript;
using test::typeIntoFileDialog;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so
// comparing a missing file against real output fails instead of throwing.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What `quelm-cli export --format FORMAT FILE` writes on standard output.
std::string cliExport(const char* format, const fs::path& file) {
    // Runs the command-line tool at the build-time path QUELM_CLI_PATH and waits up to 30 seconds.
    // Failures are recorded with EXPECT, so the caller still gets whatever was printed, and
    // standard error is shown with the failed exit code.
    QProcess cli;
    cli.start(QStringLiteral(QUELM_CLI_PATH), {QStringLiteral("export"), QStringLiteral("--format"),
                                               QString::fromLatin1(format), toQString(file)});
    EXPECT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    return cli.readAllStandardOutput().toStdString();
}

std::string encoded(TableExportFormat format, const Recording& recording) {
    const std::string names[] = {"recording"};
    // The encoder takes a list of recordings with one name each. Here the list is a single
    // recording named "recording".
    const Result<std::string> bytes = encodeTableExport(format, std::span(&recording, 1), names);
    EXPECT_TRUE(bytes.ok()) << bytes.reason();
    // On an encoder failure the reason is reported and an empty string is returned. The byte
    // comparison then fails as well, rather than the test crashing on value().
    return bytes.ok() ? bytes.value() : std::string();
}

// Writes a data file of four samples whose first channel rises by one each sample (20.25, 21.25,
// 22.25, 23.25) and whose third is 1.237 times the index; the last channel has no data. Its Y axis
// of {100, 0} is what the Graph window test expects the Y Axis dialog to change, while the export
// must still match the file.
fs::path writeDataFile(const fs::path& path) {
    Recording rec;
    for (int s = 0; s < 4; ++s) {
        rec.samples.push_back({20.25f + float(s), 31.5f, 1.237f * float(s), 12.34f, kNoData});
    }
    rec.units.tempUnitText = "C";
    rec.units.velocityUnitText = "m/s";
    rec.start = recordingStartAt(1796571910);
    rec.sampleRate = 5;
    rec.yAxis = {100, 0};
    const std::vector<std::uint8_t> bytes = encodeDataFile(rec);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The frame is shown at a fixed size and events are processed before any test runs, so menus,
// shortcuts and dialogs act on a realised window.
class ExportWiring : public testing::Test {
protected:
    ExportWiring() {
        frame.resize(1600, 900);
        frame.show();
        QApplication::processEvents();
    }
    void record(int samples) {
        // Samples are added straight to the live recording's store, with the first channel rising
        // by a quarter each sample. The command UI is refreshed afterwards, because Export's
        // enabled state is only recomputed there.
        test::StoreRecorder(doc.live().recording(), 2, 1796571910).addMany(samples, [](int i) {
            return ChannelValues{20.0f + float(i) / 4, 25.0f, 1.5f, 12.0f, 0.5f};
        });
        frame.updateCommandUi();
    }
    QString folder() const { return toQString(doc.settings().folder()); }

    // doc is declared before frame, so it is built first; frame is given doc at construction.
    CTavDoc doc{documentsFolder()};
    CMainFrame frame{doc};
};

TEST_F(ExportWiring, FileExportSitsBesideTheFileItemsAndWaitsForASample) {
    QStringList items;
    // The first menu bar action is the File menu; its items are checked in order with Export
    // before Exit.
    for (QAction* action : frame.menuBar()->actions().constFirst()->menu()->actions()) {
        items << action->text();
    }
    EXPECT_EQ(items, QStringList({"&Save", "&Open", "&Print", "Export\u2026", "&Exit"}));
    // Export stays disabled until the live recording holds at least one sample.
    EXPECT_FALSE(frame.commandAction(cmd::kExport)->isEnabled());
    record(1);
    EXPECT_TRUE(frame.commandAction(cmd::kExport)->isEnabled());
}

// The live recording as JSON and as CSV, by the filter and by the name, byte for byte what
// quelm-cli export writes for the file Save made of it.
TEST_F(ExportWiring, TheLiveRecordingIsWhatQuelmCliExportWritesForItsSavedFile) {
    record(5);
    const fs::path settings = doc.settings().folder();
    {
        // The name "live" is typed with the JSON filter chosen; the filter's extension is added,
        // so the message names live.json.
        ModalScript answers({typeIntoFileDialog("live", "JSON")});
        frame.commandAction(cmd::kExport)->trigger();
        ASSERT_EQ(answers.answered(), 1);
    }
    EXPECT_EQ(frame.timedMessageText(), "Exported 5 samples as JSON to live.json");
    {
        // The filter still says JSON, but the typed ".csv" name decides the format.
        ModalScript answers({typeIntoFileDialog("live.csv", "JSON")});
        frame.commandAction(cmd::kExport)->trigger();
        ASSERT_EQ(answers.answered(), 1);
    }
    // The snapshot is taken after both exports, so it holds the same five samples they wrote.
    const Recording snapshot = doc.live().snapshot();
    EXPECT_EQ(contents(settings / "live.json"), encoded(TableExportFormat::Json, snapshot));
    EXPECT_EQ(contents(settings / "live.csv"), encoded(TableExportFormat::Csv, snapshot))
        << "a name ending in .csv is CSV whatever the filter";

    // Save writes the data file and a CSV beside it. The CLI's export of that data file must equal
    // the live exports, so saving then re-reading changes nothing the export shows.
    ModalScript save({typeIntoFileDialog("saved")});
    frame.commandAction(cmd::kSave)->trigger();
    ASSERT_EQ(save.answered(), 1);
    EXPECT_EQ(frame.timedMessageText(), "Saved 5 samples to saved.RavDat and saved.csv");
    EXPECT_EQ(contents(settings / "live.json"), cliExport("json", settings / "saved.RavDat"));
    EXPECT_EQ(contents(settings / "live.csv"), cliExport("csv", settings / "saved.RavDat"));
}

TEST_F(ExportWiring, ADataFileIsNeverTheTargetAndTheUserIsToldWhy) {
    record(2);
    const fs::path settings = doc.settings().folder();
    ModalScript save({typeIntoFileDialog("mine")});
    frame.commandAction(cmd::kSave)->trigger();
    const std::string saved = contents(settings / "mine.RavDat");
    ASSERT_FALSE(saved.empty());

    // One name is an existing data file and the other does not exist yet. Each is refused with a
    // message box, which is the second answer.
    for (const QString& name : {QStringLiteral("mine.RavDat"), QStringLiteral("other.CH4")}) {
        QString told;
        ModalScript answers({typeIntoFileDialog(name), test::readMessage(told)});
        frame.commandAction(cmd::kExport)->trigger();
        ASSERT_EQ(answers.answered(), 2) << name.toStdString();
        EXPECT_TRUE(told.startsWith("The export was not written.\n\n")) << told.toStdString();
        EXPECT_TRUE(told.contains("is a data file's name")) << told.toStdString();
    }
    // The refused export leaves the saved data file byte for byte as it was and creates nothing
    // under the other name.
    EXPECT_EQ(contents(settings / "mine.RavDat"), saved);
    EXPECT_FALSE(fs::exists(settings / "other.CH4"));
}

// The "Graph" window's export key (Ctrl+E: its tool bar is full) writes the record shown as
// its file holds it, whatever the Y Axis dialog made of the graph, and offers the file's
// folder and name.
TEST_F(ExportWiring, TheGraphWindowExportsTheShownRecordAsQuelmCliDoes) {
    test::TempDir folder;
    const fs::path file = writeDataFile(folder.path() / "hall.RavDat");
    // Open is expected to bring up the Graph window, which is then fetched from the view.
    frame.runCommand(cmd::kOpen);
    CLoggerGraphDlg* window = frame.view()->loggerWindow();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    // The key reaches the window the user has in front.
    const auto pressExport = [window] {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier);
    };
    {
        // Before a record is loaded, Ctrl+E must open nothing. If a dialog does appear, it is
        // closed after the failure so the test does not hang on it.
        ModalScript none({[](QWidget* modal) {
            ADD_FAILURE() << "nothing is shown, yet a dialog opened";
            modal->close();
        }});
        pressExport();
        QApplication::processEvents();
        EXPECT_EQ(none.answered(), 0);
    }
    window->loadPath(toQString(file));

    {
        // The dialog is answered by picking entries in its offset and gain lists, so the shown Y
        // axis differs from the one in the file.
        ModalResponder yAxis([](QWidget* modal) {
            auto* dialog = qobject_cast<CYAxisDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->offsetList()->setCurrentIndex(3);
            dialog->gainList()->setCurrentIndex(0);
            dialog->accept();
        });
        window->button(cmd::kLoggerYAxis)->click();
        ASSERT_TRUE(yAxis.responded());
    }
    ASSERT_NE(doc.loggerReview().shown().yAxis.yGain, 100) << "the Y Axis dialog changed it";

    QString offered;
    // The first press records the folder and name the dialog proposes, then saves as JSON. The
    // second press saves the same name as CSV, so both press results are checked.
    ModalScript answers({[&](QWidget* modal) {
                             auto* dialog = qobject_cast<QFileDialog*>(modal);
                             ASSERT_NE(dialog, nullptr);
                             offered = dialog->directory().absolutePath() + "|" +
                                       dialog->findChild<QLineEdit*>("fileNameEdit")->text();
                             typeIntoFileDialog("hall", "JSON")(modal);
                         },
                         [](QWidget* modal) { typeIntoFileDialog("hall", "CSV")(modal); }});
    pressExport();
    pressExport();
    ASSERT_EQ(answers.answered(), 2);
    // The dialog opens in the file's folder, with the file's stem plus " export" as the proposed
    // name.
    EXPECT_EQ(offered, toQString(folder.path()) + "|hall export");
    EXPECT_EQ(contents(folder.path() / "hall.json"), cliExport("json", file));
    EXPECT_EQ(contents(folder.path() / "hall.csv"), cliExport("csv", file));
    // The CSV also equals the encoder's output for the file as read, so the changed Y axis does
    // not reach the export.
    EXPECT_EQ(contents(folder.path() / "hall.csv"),
              encoded(TableExportFormat::Csv, readDataFile(file).value()));
    // The last export reports the four samples writeDataFile stored.
    EXPECT_EQ(frame.timedMessageText(), "Exported 4 samples as CSV to hall.csv");
    window->close();
}

} // namespace
} // namespace quelm
