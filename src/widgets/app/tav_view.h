#pragma once
// The real-time view: the area of the live graph, and the owner of the four
// panels around it, which it places in the main frame on every resize. The
// data it and its panels show belongs to the document, and the recording loop to
// the live session; the view keeps what it paints and places, the sample timer,
// the dialogs of Run and Save, and the words it says about the journal.

#include "core/app/panel_layout.h"
#include "core/realtime/live_sample_store.h"
#include "core/saving/save_command.h"
#include "qt/realtime/recording_driver_qt.h"
#include "widgets/files/export_prompt_dialogs.h"
#include "widgets/files/save_prompt_dialogs.h"
#include "widgets/realtime/run_prompt_dialogs.h"
#include "widgets/realtime/scroll_strip_panel.h"

#include <QPointer>
#include <QWidget>

namespace quelm {

class CAlarmPanel;
class CLoggerGraphDlg;
class CStatisticsDialog;
class CGraphBar;
class CMainFrame;
class CMeterPanel;
class CTavDoc;
class LiveGraphView;

class CTavView : public QWidget {
    Q_OBJECT
public:
    // Scroll strip size in dialog units.
    static constexpr int kScrollStripWidthUnits = 402;
    static constexpr int kScrollStripHeightUnits = 13;

    explicit CTavView(CMainFrame& frame);
    // The document outlives the view: it is left showing its alarms nowhere.
    ~CTavView() override;

    CGraphBar* graphBar() const { return graphBar_; }
    CAlarmPanel* alarmPanel() const { return alarmPanel_; }
    CMeterPanel* meterPanel() const { return meterPanel_; }
    CScrollStrip* scrollStrip() const { return scrollStrip_; }
    // The live graph: its picture, zoom, cursor read-out and scroll strip.
    LiveGraphView& liveGraph() const { return *liveGraph_; }

    // Places the panels for the frame's current client size.
    void layoutPanels();

    CTavDoc& document() const { return doc_; }
    // File > Open: creates and shows the "Graph" window, or brings the one
    // that exists to the front.
    CLoggerGraphDlg* openLoggerWindow();
    // The "Graph" window while it exists.
    CLoggerGraphDlg* loggerWindow() const;
    // RealTime > Statistics (Ctrl+T): the live graph's statistics window, made or brought
    // to the front; it follows what the graph shows until closed.
    CStatisticsDialog* showStatistics();
    CStatisticsDialog* statisticsWindow() const;
    // RealTime > Fit Y Axis (Ctrl+F): the axis that shows the curves on screen whole, set and
    // kept as the Y Axis dialog's OK keeps it; the status bar says why when none does.
    void fitYAxis();

    // Where the Run command's save question hands over to Save.
    CRunPromptDialogs& runPrompts() { return runPrompts_; }
    // The one Save, for File > Save, the tool bar, Run's question and the close. A save
    // that wrote the files removes the recording's journal and says in the status bar what
    // it wrote.
    SaveResult save();
    // Save with nobody to ask; the caller removes the journal once it is done.
    Status saveUnattended(const UserFolders& user, UnattendedSaveReport& report) {
        return saveCommand_.runUnattended(user, report);
    }

signals:
    // A data file was written by Save, or loaded into the "Graph" window.
    void dataFileSaved(const QString& path);
    void dataFileOpened(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void connectLiveGraph();
    void registerRecordingCommands();
    // The Run command; a recording whose save the user declined goes with its journal.
    void run();
    void registerSaveCommand();
    void registerLoggerCommands();
    // File > Print, its tool bar button and Ctrl+P: the Test Report of the live recording.
    void registerPrintCommand();
    // File > Export: the live recording as CSV or JSON.
    void registerExportCommand();
    // The "Graph" window's Export: the record it shows, as its file holds it.
    void exportLoggerRecord();
    // Says in the status bar what an export wrote.
    void sayExportWritten(const ExportResult& result);
    // Fit Y Axis, Statistics and the Y Axis dialog's Fit.
    void registerGraphTools();
    void refreshStatistics();
    void refresh();
    // After each commit: a journal that stopped taking samples is said once, until it takes
    // samples again.
    void sayJournalNews();

    CMainFrame& frame_;
    CTavDoc& doc_;
    CRecordingDriver recordingDriver_;
    CRunPromptDialogs runPrompts_{this};
    CSavePromptDialogs savePrompts_{this};
    CExportPromptDialogs exportPrompts_{this};
    SaveCommand saveCommand_;
    // The data file the live recording was last saved as; an export never replaces it.
    std::optional<std::pair<RecordingId, std::filesystem::path>> savedAs_;
    CGraphBar* graphBar_;
    CAlarmPanel* alarmPanel_;
    CMeterPanel* meterPanel_;
    CScrollStrip* scrollStrip_;
    LiveGraphView* liveGraph_;
    PanelHeights heights_;
    bool heightsTaken_ = false;
    QPointer<CLoggerGraphDlg> loggerWindow_;
    QPointer<CStatisticsDialog> statisticsWindow_;
};

} // namespace quelm
