/*
 * Creates the real-time view's four panels as children of the main frame and registers the view
 * with the document for refreshes. A committed sample repaints the view, the graph readouts and
 * the meter panel. Graph or recording changes refresh every view through the document. Run and
 * Stop are routed to the document's recording control. Panels are placed from the frame's client
 * area on each resize, with the graph bar and alarm panel heights taken once at the first layout.
 */
#include "app/tav_view.h"

#include "alarms/alarm_panel.h"
#include "app/main_frame.h"
#include "app/placeholder_panel.h"
#include "app/tav_doc.h"
#include "meter/meter_panel.h"
#include "realtime/graph_bar.h"

#include <QTimer>

namespace quelm {
namespace {

// r is in client coordinates; origin shifts it into the frame's own coordinates, since every panel
// is a child of the frame.
void place(QWidget* panel, const PanelRect& r, QPoint origin) {
    panel->setGeometry(origin.x() + r.x, origin.y() + r.y, r.width, r.height);
}

} // namespace

CTavView::CTavView(CMainFrame& frame)
    : QWidget(&frame), frame_(frame), doc_(frame.document()), recordingDriver_(doc_.recording()) {
    setObjectName(QStringLiteral("realTimeView"));
    // The panels are children of the frame, so they are placed in its client coordinates.
    graphBar_ =
        new CGraphBar(doc_.recording(), doc_.channels(), doc_.yScale(), doc_.settings(), &frame);
    alarmPanel_ = new CAlarmPanel(doc_.alarmLimits(), &frame);
    meterPanel_ = new CMeterPanel(&frame);
    scrollStrip_ = new PlaceholderPanel(QStringLiteral("scrollStrip"), kScrollStripWidthUnits,
                                        kScrollStripHeightUnits, &frame);

    // The document holds this refresher, so updateAllViews from any source reaches this view's
    // refresh.
    doc_.addView([this] { refresh(); });
    connect(&recordingDriver_, &CRecordingDriver::viewsNeedUpdate, this,
            [this] { doc_.updateAllViews(); });
    connect(graphBar_, &CGraphBar::graphChanged, this, [this] { doc_.updateAllViews(); });
    connect(graphBar_, &CGraphBar::settingsNotSaved, &frame_, &CMainFrame::showSettingsProblem);
    connect(&recordingDriver_, &CRecordingDriver::sampleCommitted, this, [this] {
        update();
        graphBar_->refreshReadouts();
        meterPanel_->update();
    });
    registerRecordingCommands();
    recordingDriver_.startSampleTimer();
}

void CTavView::registerRecordingCommands() {
    CommandRouter& commands = frame_.commands();
    RecordingControl& recording = doc_.recording();
    // Each handler pairs an action with a check of whether the command is enabled; Run gets
    // runPrompts_ so its dialogs are parented to this view.
    commands.setHandler(cmd::kRun, {[this, &recording] { recording.run(runPrompts_); },
                                    [&recording] { return recording.runEnabled(); },
                                    {}});
    commands.setHandler(
        cmd::kStop,
        {[&recording] { recording.stop(); }, [&recording] { return recording.stopEnabled(); }, {}});
}

void CTavView::refresh() {
    update();
    graphBar_->refreshReadouts();
    // A view that the panels cover completely gets no paint, and a new sample
    // rate would never take effect; re-arm once the command that asked is done.
    QTimer::singleShot(0, this, [this] {
        if (visibleRegion().isEmpty()) {
            recordingDriver_.afterPaint();
        }
    });
}

void CTavView::paintEvent(QPaintEvent*) {
    // A Run re-arms the sample timer at the repaint it causes.
    recordingDriver_.afterPaint();
}

void CTavView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPanels();
}

void CTavView::layoutPanels() {
    // The contents heights are read only once, at the first layout, so later placements cannot
    // feed back into the heights they are built from.
    if (!heightsTaken_) {
        heights_ = takePanelHeights(graphBar_->contentsRect().height(),
                                    alarmPanel_->contentsRect().height());
        heightsTaken_ = true;
    }
    const QSize client = frame_.clientSize();
    const QPoint origin = frame_.clientOrigin();
    const PanelPlacement p = placePanels(client.width(), client.height(), heights_);
    place(graphBar_, p.graphBar, origin);
    // When placePanels gives no rectangle for the alarm panel or the scroll strip, that panel
    // keeps its previous geometry.
    if (p.alarmPanel) {
        place(alarmPanel_, *p.alarmPanel, origin);
    }
    place(meterPanel_, p.meterPanel, origin);
    if (p.scrollStrip) {
        place(scrollStrip_, *p.scrollStrip, origin);
    }
    // raise keeps each panel above the view, which is also a child of the frame; show is needed
    // because children added to a frame that is already visible stay hidden.
    for (QWidget* panel :
         std::initializer_list<QWidget*>{graphBar_, alarmPanel_, meterPanel_, scrollStrip_}) {
        panel->raise();
        panel->show();
    }
}

} // namespace quelm
