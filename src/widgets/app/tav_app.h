#pragma once
// Start-up: the profile, the document, the main frame with its view, shown maximised or
// where the user last left it.

#include "core/app/recent_file_list.h"
#include "core/app/window_place.h"
#include "widgets/app/app_command_line.h"
#include "widgets/traverse/traverse_window.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace quelm {

class CMainFrame;
class CTavDoc;
class MeterLinkBridge;
class SessionListener;
struct CloseSteps;
struct MeterLinkOptions;

class CTavApp {
public:
    explicit CTavApp(StartOptions options);
    ~CTavApp();

    // Creates the frame and hands it to `frameReady` before anything can wait for the
    // user (a message box about a data file), then shows it and loads the data files
    // given. False when start-up failed.
    bool initInstance(const std::function<void(CMainFrame&)>& frameReady = {});
    // The main window has closed, perhaps already during start-up (a stop signal while a
    // message box waited): nothing is left to run.
    bool closed() const { return closed_; }

    // With the virtual meter, a traverse places its probe in the simulated duct.
    void setProbePlacer(TraverseWindow::ProbePlacer placer) { probePlacer_ = std::move(placer); }
    // RealTime > "Duct Traverse…": one window, raised when it is open already.
    TraverseWindow* openTraverseWindow();

    CMainFrame* mainFrame() const { return frame_.get(); }
    CTavDoc& document() const { return *doc_; }

private:
    // The About command belongs to the application.
    void onAppAbout();
    // The link to the meter, on the port and with the trace the profile and the command
    // line name.
    void startLink();
    MeterLinkOptions linkOptions() const;
    // What closing the window does: the settings, the question about the recording, the
    // port; runCloseSequence takes the steps in its order.
    void installCloseSequence();
    CloseSteps closeSteps();
    void writeSettingsOnClose();
    // A close without questions (a stop signal) saves the recording where it can.
    void saveUnattendedOnClose();
    // The recording is saved or declined as the window closes; a journal that cannot be
    // removed is said on the terminal.
    void discardJournal();
    // The files of the command line and those dropped onto the window: each loaded
    // into the "Graph" window, the last one shown.
    void openDataFiles(const QStringList& files);
    // The File menu's recent files: a data file opened or saved goes to the top, and the
    // list is kept in the profile at once.
    void showRecentFiles();
    void noteRecentFile(const QString& file);
    // A recent file chosen in the File menu opens as the command line's; one that is no
    // longer there is taken off the list, and the user told.
    void openRecentFile(const QString& file);
    void scheduleScreenshot();
    void runAtFirstFrame();

    StartOptions options_;
    RecentFileList recentFiles_;
    std::unique_ptr<CTavDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<SessionListener> runStarter_; // outlives the session that calls it
    std::unique_ptr<MeterLinkBridge> link_;       // ends before the frame it talks to
    TraverseWindow::ProbePlacer probePlacer_;
    QPointer<TraverseWindow> traverseWindow_;
    bool closed_ = false;
    // Where the window was put at start: the close keeps its place only when it moved.
    WindowPlace startPlace_;
};

} // namespace quelm
