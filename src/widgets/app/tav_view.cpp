/*
 * Drives the real-time window: the live graph is drawn in this widget, while the graph bar, alarm,
 * meter and scroll panels are children of the frame placed over it in client coordinates. It
 * registers the frame's live commands with their enable checks and ties the recording driver to
 * the graph: each committed sample updates journal news, graph and readouts, and each paint or
 * render calls graphPainted, which re-arms the sample timer. It keeps one Graph window and one
 * Statistics window, and remembers which recording was last saved to which file so Export can take
 * its name from it.
 */
#include "widgets/app/tav_view.h"

#include "core/app/tav_doc.h"
#include "core/formats/save_paths.h"
#include "core/saving/table_export_command.h"
#include "qt/common/filesystem_path_qt.h"
#include "widgets/alarms/alarm_panel.h"
#include "widgets/app/main_frame.h"
#include "widgets/logger/logger_graph_dialog.h"
#include "widgets/meter/meter_panel.h"
#include "widgets/realtime/graph_bar.h"
#include "widgets/realtime/live_graph_view_qt.h"
#include "widgets/realtime/statistics_dialog.h"
#include "widgets/report/report_printer_qt.h"

#include <QDateTime>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace quelm {
namespace {

// Long enough to read a sentence with a path in it.
constexpr int kJournalProblemMessageMs = 30000;
// What a save or an export wrote: read at a glance, then the panes return.
constexpr int kWrittenMessageMs = 6000;
// Long enough to read why the Y axis was not fitted.
constexpr int kFitProblemMessageMs = 10000;
const QString kLiveStatisticsTitle = QStringLiteral("Statistics of the Real-Time Graph");

// The rect is offset by the client origin: with origin (0, 30), a rect at x 10, y 5 lands at (10,
// 35) in the frame.
void place(QWidget* panel, const PanelRect& r, QPoint origin) {
    panel->setGeometry(origin.x() + r.x, origin.y() + r.y, r.width, r.height);
}

} // namespace

CTavView::CTavView(CMainFrame& frame)
    : QWidget(&frame), frame_(frame), doc_(frame.document()),
      recordingDriver_(doc_.live().recording()),
      saveCommand_([this] { return doc_.live().snapshot(); }, doc_.settings(), savePrompts_,
                   [] { return QDateTime::currentSecsSinceEpoch(); }) {
    // saveCommand_ gets the snapshot and the clock as callbacks, so each save reads them when it
    // runs, not at construction.
    setObjectName(QStringLiteral("realTimeView"));
    LiveSession& live = doc_.live();
    // The panels are children of the frame, so they are placed in its client coordinates.
    graphBar_ =
        new CGraphBar(live.recording(), live.channels(), live.yScale(), doc_.settings(), &frame);
    alarmPanel_ = new CAlarmPanel(doc_.alarmLimits(), &frame);
    // Alarm results now go to this panel; the destructor sets the view back to null so they never
    // reach a destroyed panel.
    live.alarms().setView(alarmPanel_);
    meterPanel_ = new CMeterPanel(&frame);
    scrollStrip_ = new CScrollStrip(&frame);
    liveGraph_ = new LiveGraphView(*this, live.recording(), live.reading().state().units,
                                   live.channels(), live.yScale());
    connectLiveGraph();

    // updateAllViews, reached from the driver and the graph bar below, ends in refresh.
    doc_.addView([this] { refresh(); });
    connect(&recordingDriver_, &CRecordingDriver::viewsNeedUpdate, this,
            [this] { doc_.updateAllViews(); });
    connect(graphBar_, &CGraphBar::graphChanged, this, [this] { doc_.updateAllViews(); });
    connect(graphBar_, &CGraphBar::settingsNotSaved, &frame_, &CMainFrame::showSettingsProblem);
    // The meter panel repaints itself when a frame changes it; a commit does not.
    connect(&recordingDriver_, &CRecordingDriver::sampleCommitted, this, [this] {
        sayJournalNews();
        liveGraph_->sampleCommitted();
        graphBar_->refreshReadouts();
    });
    registerRecordingCommands();
    registerSaveCommand();
    registerLoggerCommands();
    registerPrintCommand();
    registerExportCommand();
    registerGraphTools();
}

CTavView::~CTavView() {
    doc_.live().alarms().setView(nullptr);
}

void CTavView::connectLiveGraph() {
    liveGraph_->setScrollBar(scrollStrip_->scrollBar());
    connect(liveGraph_, &LiveGraphView::readoutChanged, this,
            [this](const QString& time, const QString& values) {
                frame_.setReadoutText(CMainFrame::ReadoutPane::First, time);
                frame_.setReadoutText(CMainFrame::ReadoutPane::Second, values);
            });
    // A zoom changes whether Undo Zoom is enabled, so the command UI is updated.
    connect(liveGraph_, &LiveGraphView::zoomChanged, &frame_, &CMainFrame::updateCommandUi);
    // Drawing the graph afresh is its paint, also when no pixel of it changed.
    connect(liveGraph_, &LiveGraphView::rendered, this,
            [this] { recordingDriver_.graphPainted(); });
    // Undo Zoom is enabled only while the graph has a zoom to undo.
    frame_.commands().setHandler(
        cmd::kUndoZoom,
        {[this] { liveGraph_->undoZoom(); }, [this] { return liveGraph_->canUndoZoom(); }, {}});
}

void CTavView::registerRecordingCommands() {
    CommandRouter& commands = frame_.commands();
    RecordingControl& recording = doc_.live().recording();
    commands.setHandler(cmd::kRun,
                        {[this] { run(); }, [&recording] { return recording.runEnabled(); }, {}});
    commands.setHandler(
        cmd::kStop,
        {[&recording] { recording.stop(); }, [&recording] { return recording.stopEnabled(); }, {}});
}

void CTavView::registerSaveCommand() {
    const LiveSampleStore& store = doc_.live().store();
    // Save shows its own failure; these callers go on either way.
    const auto saveCommand = [this] { static_cast<void>(save()); };
    frame_.commands().setHandler(cmd::kSave,
                                 {saveCommand, [&store] { return store.sampleCount() > 0; }, {}});
    // Run's prompts are given the same save command as the Save menu item.
    runPrompts_.setSaveCommand(saveCommand);
}

void CTavView::run() {
    // A journal that could not be removed is offered at the next start: nothing is lost.
    if (const Status run = doc_.live().run(runPrompts_); !run) {
        frame_.showTimedMessage(QString::fromStdString(run.reason()), kJournalProblemMessageMs);
    }
}

SaveResult CTavView::save() {
    SaveResult saved = saveCommand_.run();
    // A failed save and one that produced no file both return here, recording no name and leaving
    // the journal.
    if (!saved || !saved.value()) {
        return saved;
    }
    // The file is paired with the recording's id, so Export uses this name only while that same
    // recording is in the store.
    savedAs_.emplace(doc_.live().store().recordingId(), *saved.value());
    frame_.showTimedMessageFirst(
        QString::fromStdString(savedRecordingText(*saveCommand_.lastSaved())), kWrittenMessageMs);
    emit dataFileSaved(toQString(*saved.value()));
    // The journal then stays and is offered again at the next start: nothing is lost.
    if (const Status removed = doc_.live().discardJournal(); !removed) {
        frame_.showTimedMessage(QString::fromStdString(removed.reason()), kJournalProblemMessageMs);
    }
    return saved;
}

void CTavView::sayJournalNews() {
    // The journal keeps every sample wherever it moved; the window says nothing of where.
    const JournalNews& news = doc_.live().journalNews();
    // Only the moment journalling starts failing is reported, not every sample committed after it.
    if (news.startedFailing) {
        frame_.showTimedMessage(QStringLiteral("The recording is not kept safe against a crash. ") +
                                    QString::fromStdString(news.status.reason()),
                                kJournalProblemMessageMs);
    }
}

void CTavView::registerLoggerCommands() {
    const LoggerFlags& flags = doc_.loggerReview().flags();
    frame_.commands().setHandler(
        cmd::kOpen, {[this] { openLoggerWindow(); }, [&flags] { return !flags.loggerShown; }, {}});
}

CLoggerGraphDlg* CTavView::loggerWindow() const {
    return loggerWindow_.data();
}

CLoggerGraphDlg* CTavView::openLoggerWindow() {
    // One "Graph" window at a time, even before the first one has painted.
    if (loggerWindow_) {
        loggerWindow_->raise();
        loggerWindow_->activateWindow();
        return loggerWindow_;
    }
    // The open flag is set before the window exists.
    doc_.loggerReview().flags().loggerOpen = true;
    loggerWindow_ = new CLoggerGraphDlg(doc_.loggerReview(), doc_.settings(), &frame_);
    loggerWindow_->setPrintCommand([this] {
        const LoggerReview& review = doc_.loggerReview();
        printReport(loggerWindow_, review.shown(), review.show());
    });
    loggerWindow_->setExportCommand([this] { exportLoggerRecord(); });
    connect(loggerWindow_, &CLoggerGraphDlg::fileLoaded, this, &CTavView::dataFileOpened);
    connect(loggerWindow_, &CLoggerGraphDlg::closed, &frame_, [this] {
        // After the close has finished, so Open follows the cleared flags.
        QTimer::singleShot(0, &frame_, [this] { frame_.updateCommandUi(); });
    });
    loggerWindow_->show();
    return loggerWindow_;
}

void CTavView::registerPrintCommand() {
    const LiveSession& live = doc_.live();
    frame_.commands().setHandler(
        cmd::kPrint, {[this, &live] { printReport(&frame_, live.snapshot(), live.channels()); },
                      [&live] { return live.store().sampleCount() >= 1; },
                      {}});
}

void CTavView::registerExportCommand() {
    const LiveSession& live = doc_.live();
    frame_.commands().setHandler(
        cmd::kExport,
        {[this, &live] {
             doc_.settings().ensureFolder();
             std::optional<std::filesystem::path> dataFile;
             // Export is named after the data file only when the recording in the store is the one
             // last saved; otherwise dataFile stays empty.
             if (savedAs_ && savedAs_->first == live.store().recordingId()) {
                 dataFile = savedAs_->second;
             }
             const std::filesystem::path name = exportNameFor(dataFile.value_or(
                 withDefaultExtension(defaultSaveName(QDateTime::currentSecsSinceEpoch()))));
             sayExportWritten(
                 runTableExport(exportPrompts_, {[&live] { return live.snapshot(); }, dataFile,
                                                 doc_.settings().folder(), name}));
         },
         [&live] { return live.store().sampleCount() >= 1; },
         {}});
}

void CTavView::exportLoggerRecord() {
    const auto shown = doc_.loggerReview().shownFile();
    // No file shown in the Graph window means nothing to export.
    if (!shown) {
        return;
    }
    // The prompts are parented to the Graph window, so their dialogs open over it rather than over
    // the main window.
    CExportPromptDialogs prompts(loggerWindow_);
    sayExportWritten(
        runTableExport(prompts, {[recording = shown->recording] { return recording; }, shown->file,
                                 shown->file.parent_path(), exportNameFor(shown->file)}));
}

void CTavView::sayExportWritten(const ExportResult& result) {
    // Only a successful export that wrote a file is announced; other outcomes say nothing here.
    if (result && result.value()) {
        frame_.showTimedMessageFirst(QString::fromStdString(exportWrittenText(*result.value())),
                                     kWrittenMessageMs);
    }
}

void CTavView::registerGraphTools() {
    // The graph bar asks for the fit itself through this callback, when it needs it.
    graphBar_->setYAxisFitSource([this] { return liveGraph_->graph().yAxisFit(); });
    const LiveSampleStore& store = doc_.live().store();
    frame_.commands().setHandler(
        cmd::kFitYAxis, {[this] { fitYAxis(); }, [&store] { return store.sampleCount() > 0; }, {}});
    frame_.commands().setHandler(cmd::kStatistics,
                                 {[this] { static_cast<void>(showStatistics()); }, {}, {}});
    // An open Statistics window follows every render of the graph, so zoom and scroll change its
    // figures too.
    connect(liveGraph_, &LiveGraphView::rendered, this, &CTavView::refreshStatistics);
}

void CTavView::fitYAxis() {
    // A fit that cannot be made shows its reason and leaves the Y axis unchanged.
    const Result<YAxisIndices> fit = liveGraph_->graph().yAxisFit();
    if (!fit) {
        frame_.showTimedMessage(QString::fromStdString(fit.status().reason()),
                                kFitProblemMessageMs);
        return;
    }
    graphBar_->applyYAxis(fit.value());
}

CStatisticsDialog* CTavView::statisticsWindow() const {
    return statisticsWindow_.data();
}

CStatisticsDialog* CTavView::showStatistics() {
    // With WA_DeleteOnClose the window is destroyed when closed and the QPointer goes null, so the
    // next call builds and fills a fresh one.
    if (!statisticsWindow_) {
        statisticsWindow_ = new CStatisticsDialog(kLiveStatisticsTitle, &frame_);
        statisticsWindow_->setAttribute(Qt::WA_DeleteOnClose);
        refreshStatistics();
    }
    statisticsWindow_->show();
    statisticsWindow_->raise();
    statisticsWindow_->activateWindow();
    return statisticsWindow_;
}

void CTavView::refreshStatistics() {
    if (!statisticsWindow_) {
        return;
    }
    const LiveGraph& graph = liveGraph_->graph();
    statisticsWindow_->showStatistics(withScope(
        statisticsTable(graph.visibleStatistics(), doc_.live().channels()), !graph.fullView()));
}

void CTavView::refresh() {
    // Invalidating schedules a repaint; the readouts are refreshed at once.
    liveGraph_->invalidate();
    graphBar_->refreshReadouts();
    // A view that the panels cover completely gets no paint, and a new sample
    // rate would never take effect; re-arm once the command that asked is done.
    QTimer::singleShot(0, this, [this] {
        if (visibleRegion().isEmpty()) {
            recordingDriver_.graphPainted();
        }
    });
}

void CTavView::paintEvent(QPaintEvent* event) {
    {
        // The painter is scoped so painting has ended before graphPainted is called below.
        QPainter painter(this);
        liveGraph_->paint(painter, event->rect());
    }
    // A Run re-arms the sample timer at the repaint it causes.
    recordingDriver_.graphPainted();
}

void CTavView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    liveGraph_->mousePressed(event);
}

void CTavView::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    liveGraph_->mouseMoved(event);
}

void CTavView::mouseReleaseEvent(QMouseEvent* event) {
    liveGraph_->mouseReleased(event);
}

void CTavView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPanels();
}

void CTavView::layoutPanels() {
    // The panel heights are taken once, at the first layout, from the panels' own contents; every
    // later resize reuses them.
    if (!heightsTaken_) {
        heights_ = takePanelHeights(graphBar_->contentsRect().height(),
                                    alarmPanel_->contentsRect().height());
        heightsTaken_ = true;
        liveGraph_->setPanelHeights(heights_.graphBar, heights_.alarmPanel);
    }
    LiveGraphLook look;
    look.font = frame_.textFont();
    // viewTop is the view's top in the frame's client coordinates: a view at frame y 50 with a
    // client origin at y 20 gives 30.
    look.viewTop = mapTo(&frame_, QPoint(0, 0)).y() - frame_.clientOrigin().y();
    look.buttonFace = palette().color(QPalette::Button);
    liveGraph_->setLook(look);
    const QSize client = frame_.clientSize();
    const QPoint origin = frame_.clientOrigin();
    const PanelPlacement p = placePanels(client.width(), client.height(), heights_);
    place(graphBar_, p.graphBar, origin);
    // placePanels may leave out the alarm panel and the scroll strip; their geometry is then left
    // as it was.
    if (p.alarmPanel) {
        place(alarmPanel_, *p.alarmPanel, origin);
    }
    place(meterPanel_, p.meterPanel, origin);
    if (p.scrollStrip) {
        place(scrollStrip_, *p.scrollStrip, origin);
    }
    // Raised at every layout so the panels stay above the view, which shares their parent frame.
    for (QWidget* panel :
         std::initializer_list<QWidget*>{graphBar_, alarmPanel_, meterPanel_, scrollStrip_}) {
        panel->raise();
        panel->show();
    }
}

} // namespace quelm
