/*
 * Owns the document, main frame, meter link and traverse window, and runs start-up in a fixed
 * order: recent files, frame and its handlers, link, close sequence, the frameReady hook,
 * placement, the recovery offer, the timed run, data files, screenshot. The close sequence sets
 * closed_, which the later steps check, because a stop signal may close the window from inside any
 * message box they show. On close, runCloseSequence is handed the steps built in closeSteps, each
 * of which reaches the document, frame, view or link.
 */
#include "widgets/app/tav_app.h"

#include "core/app/tav_doc.h"
#include "core/common/file_error_text.h"
#include "core/common/program_message.h"
#include "core/meter/meter_session.h"
#include "core/realtime/recording_control.h"
#include "core/saving/close_sequence.h"
#include "core/session/run_at_first_frame.h"
#include "core/settings/close_settings.h"
#include "core/traverse/traverse_file.h"
#include "qt/app/app_profile_qt.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/files/documents_folder_qt.h"
#include "qt/files/png_file_qt.h"
#include "qt/files/user_folders_qt.h"
#include "widgets/app/about_box_dialog.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/meter_link_bridge_qt.h"
#include "widgets/app/start_recovery_qt.h"
#include "widgets/app/tav_view.h"
#include "widgets/app/window_place_qt.h"
#include "widgets/logger/logger_graph_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QObject>
#include <QSettings>
#include <QTimer>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace quelm {
namespace {

void note(const QString& text) {
    printMessage(kProgramName, qPrintable(text));
}

constexpr const char* kRecentFileCaption = "Quelm";
constexpr const char* kRecentFileGoneMessage =
    "%1 is no longer there, so it was taken off the recent files.";

} // namespace

CTavApp::CTavApp(StartOptions options)
    : options_(std::move(options)),
      doc_(std::make_unique<CTavDoc>(documentsFolder(), userFolders())) {}

CTavApp::~CTavApp() {
    // It listens to the link's session, which goes before the frame that owns the window.
    delete traverseWindow_.data();
}

bool CTavApp::initInstance(const std::function<void(CMainFrame&)>& frameReady) {
    QSettings profile;
    // Read before the frame exists; shown only after the window is placed, by showRecentFiles.
    recentFiles_ = loadRecentFiles(profile);

    frame_ = std::make_unique<CMainFrame>(*doc_);
    frame_->commands().setHandler(cmd::kAbout, {[this] { onAppAbout(); }, {}, {}});
    frame_->commands().setHandler(cmd::kDuctTraverse, {[this] { openTraverseWindow(); }, {}, {}});
    if (const Status& read = doc_->settings().readStatus(); !read.ok()) {
        frame_->showSettingsProblem(
            QString::fromStdString(read.reason()) +
            QStringLiteral(" The defaults are used and the file is left as it is."));
    }
    // The link needs the frame, and the close sequence installed next uses the link for its port
    // and settings steps, so this order is required.
    startLink();
    installCloseSequence();
    // The close sequence is in place: from here on the frame may be closed (a stop
    // signal), also from inside a message box shown below.
    if (frameReady) {
        frameReady(*frame_);
    }
    startPlace_ = startWindowPlace(doc_->settings().readText(Setting::WindowPlace),
                                   availableScreenAreas(), defaultWindowPlace(*frame_));
    showInPlace(*frame_, startPlace_);
    // Before anything can start a recording that a restored one would have to replace.
    offerInterruptedRecordings(*frame_, [this] { return closed_; });
    // The timed run starts only for a positive number of seconds and only if the window survived
    // the recovery question.
    if (options_.runAtStartSeconds > 0 && !closed_) {
        runAtFirstFrame();
    }
    showRecentFiles();
    // Connected before the command-line files are opened, so those loaded files reach the recent
    // list too.
    QObject::connect(frame_->view(), &CTavView::dataFileSaved, frame_.get(),
                     [this](const QString& file) { noteRecentFile(file); });
    QObject::connect(frame_->view(), &CTavView::dataFileOpened, frame_.get(),
                     [this](const QString& file) { noteRecentFile(file); });
    QObject::connect(frame_.get(), &CMainFrame::recentFileChosen, frame_.get(),
                     [this](const QString& file) { openRecentFile(file); });
    openDataFiles(options_.dataFiles);
    QObject::connect(frame_.get(), &CMainFrame::dataFilesDropped, frame_.get(),
                     [this](const QStringList& files) { openDataFiles(files); });
    if (!options_.screenshotFile.isEmpty() && !closed_) {
        scheduleScreenshot();
    }
    // Every path through this function returns true.
    return true;
}

void CTavApp::onAppAbout() {
    CAboutBox about(frame_.get());
    about.exec();
}

TraverseWindow* CTavApp::openTraverseWindow() {
    // traverseWindow_ is a QPointer, so it reads as null once the window has been destroyed, and a
    // new one is made.
    if (traverseWindow_) {
        traverseWindow_->raise();
        traverseWindow_->activateWindow();
        return traverseWindow_;
    }
    // The window is given the link's session, so this must not run before startLink.
    traverseWindow_ = new TraverseWindow(&link_->session(), documentsFolder(), frame_.get());
    if (probePlacer_) {
        traverseWindow_->setProbePlacer(probePlacer_);
    }
    traverseWindow_->show();
    return traverseWindow_;
}

void CTavApp::startLink() {
    link_ = std::make_unique<MeterLinkBridge>(*frame_, linkOptions());
    // A trace that cannot be written is only noted on the terminal; the link runs without it.
    if (!link_->traceOk()) {
        note(QStringLiteral("cannot write the trace to %1; going on without it.")
                 .arg(options_.traceFile));
    }
}

MeterLinkOptions CTavApp::linkOptions() const {
    MeterLinkOptions link;
    // The stored port number is always passed; a device named on the command line is added when
    // one was given.
    link.storedPortNumber = doc_->settings().readInt(Setting::ComPort);
    if (!options_.device.isEmpty()) {
        link.device = options_.device.toStdString();
    }
    if (!options_.traceFile.isEmpty()) {
        link.traceFile = toFilesystemPath(options_.traceFile);
        // Trace notices arriving later go to the terminal, as the window may not be there to show
        // them.
        link.traceStopped = [](const std::string& notice) { note(QString::fromStdString(notice)); };
    }
    return link;
}

void CTavApp::installCloseSequence() {
    frame_->setCloseSequence([this] {
        // Set before the steps run, so a start-up step waiting in a message box sees the close as
        // soon as the box returns.
        closed_ = true;
        runCloseSequence(doc_->live().store().sampleCount(), closeSteps());
    });
}

CloseSteps CTavApp::closeSteps() {
    CloseSteps steps;
    steps.writeSettings = [this] { writeSettingsOnClose(); };
    steps.askSaveBeforeClosing = [this] { return askSaveBeforeClosing(frame_.get()); };
    steps.save = [this] { return frame_->view()->save(); };
    steps.closePort = [this] { link_->closePort(); };
    // A stop signal closes without questions: nobody may be there to answer.
    steps.attended = [this] { return !frame_->closingWithoutQuestions(); };
    steps.saveUnattended = [this] { saveUnattendedOnClose(); };
    // Declining to save removes the journal; a failure to remove it is only noted.
    steps.declined = [this] { discardJournal(); };
    return steps;
}

void CTavApp::writeSettingsOnClose() {
    std::optional<std::string> place;
    // placeToKeep gives a place only when the window moved from startPlace_; otherwise an empty
    // place is passed.
    if (const auto moved = placeToKeep(startPlace_, windowPlaceOf(*frame_))) {
        place = windowPlaceText(*moved);
    }
    // The port number is read from the link at close, so a port chosen during the session is the
    // one kept.
    const Status saved = writeSettingsAtClose(doc_->settings(), link_->link().portNumber(),
                                              doc_->alarmLimits().texts(), place);
    if (!saved.ok()) {
        // The window is closing: the terminal is the one place left to say it.
        note(QString::fromStdString(saved.reason()));
    }
}

void CTavApp::saveUnattendedOnClose() {
    // saveAndRelease calls this lambda to write the file; the view saves into the user folders and
    // fills saved.report with where it went and which folders were passed over.
    const ReleaseOutcome released = doc_->live().saveAndRelease([this](const Recording&) {
        SavedRecordingFile saved;
        saved.status = frame_->view()->saveUnattended(userFolders(), saved.report);
        return saved;
    });
    const SavedRecordingFile& saved = released.saved;
    if (!saved.status.ok()) {
        // Its journal stays, to be offered at the next start.
        note(QString::fromStdString(saved.status.reason()));
        return;
    }
    // Why the usual folder did not take it, then where it went.
    for (const std::string& reason : saved.report.passedOver) {
        note(QString::fromStdString(reason));
    }
    note(QStringLiteral("the recording was saved as %1.")
             .arg(QString::fromStdString(pathText(saved.report.savedAs))));
    // The recording was saved even when its journal could not be removed; that is only noted.
    if (!released.journalRemoved) {
        note(QString::fromStdString(released.journalRemoved.reason()));
    }
}

void CTavApp::discardJournal() {
    if (const Status discarded = doc_->live().discardJournal(); !discarded) {
        note(QString::fromStdString(discarded.reason()));
    }
}

void CTavApp::openDataFiles(const QStringList& files) {
    if (files.isEmpty()) {
        return;
    }
    // A traverse file opens in the traverse window, to go on with it.
    QStringList recordings;
    for (const QString& file : files) {
        // The extension is matched without regard to case.
        if (file.endsWith(QString::fromLatin1(kTraverseFileExtension), Qt::CaseInsensitive)) {
            // openTraverseWindow returns the open window or a new one, so several traverse files
            // go to the same window in turn.
            openTraverseWindow()->openFile(toFilesystemPath(file));
        } else {
            recordings << file;
        }
    }
    if (recordings.isEmpty()) {
        return;
    }
    // Each file as the load command reads it; a bad one gets its message and
    // the program goes on.
    CLoggerGraphDlg* window = frame_->view()->openLoggerWindow();
    for (const QString& file : recordings) {
        // A message box about one file may see the window close (a stop signal): the
        // rest are not loaded, and no further box waits for an answer nobody gives.
        if (closed_) {
            return;
        }
        window->loadPath(file);
    }
    // Reached only when every file was loaded without the window closing.
    frame_->updateCommandUi();
}

void CTavApp::showRecentFiles() {
    frame_->showRecentFiles(recentFiles_);
}

void CTavApp::noteRecentFile(const QString& file) {
    // The absolute path is stored, so the entry does not depend on the working directory the file
    // was named from.
    recentFiles_.add(recentEntry(QFileInfo(file).absoluteFilePath()));
    QSettings profile;
    saveRecentFiles(profile, recentFiles_);
    showRecentFiles();
}

void CTavApp::openRecentFile(const QString& file) {
    std::error_code error;
    // With the error_code overload, a check that fails with an error returns false, so such a file
    // is treated as gone.
    if (std::filesystem::exists(toFilesystemPath(file), error)) {
        openDataFiles({file});
        return;
    }
    // The list is saved and redrawn before the warning, so it is already right while the box
    // waits.
    recentFiles_.remove(recentEntry(file));
    QSettings profile;
    saveRecentFiles(profile, recentFiles_);
    showRecentFiles();
    QMessageBox::warning(
        frame_.get(), QString::fromLatin1(kRecentFileCaption),
        QString::fromLatin1(kRecentFileGoneMessage).arg(QDir::toNativeSeparators(file)));
}

void CTavApp::runAtFirstFrame() {
    // The starter is kept in runStarter_ and added as a listener on the link's session; it gets
    // the recording control, the seconds asked for, and a callback that refreshes the command UI.
    runStarter_ =
        std::make_unique<RunAtFirstFrame>(doc_->live().recording(), options_.runAtStartSeconds,
                                          [this] { frame_->updateCommandUi(); });
    link_->session().addListener(*runStarter_);
}

void CTavApp::scheduleScreenshot() {
    // With the frame as context object, the shot is dropped if the frame is destroyed before the
    // delay ends.
    QTimer::singleShot(options_.screenshotDelayMs, frame_.get(), [this] {
        const Status saved =
            savePngFile(frame_->grab().toImage(), toFilesystemPath(options_.screenshotFile));
        if (!saved) {
            note(QString::fromStdString(saved.reason()));
        }
        // The program ends after the shot, with exit code 0 when the PNG was written and 1 when it
        // was not.
        QApplication::exit(saved ? 0 : 1);
    });
}

} // namespace quelm
