#include "app/tav_view.h"

#include "app/main_frame.h"
#include "app/placeholder_panel.h"
#include "meter/meter_panel.h"

namespace quelm {
namespace {

void place(QWidget* panel, const PanelRect& r, QPoint origin) {
    panel->setGeometry(origin.x() + r.x, origin.y() + r.y, r.width, r.height);
}

} // namespace

CTavView::CTavView(CMainFrame& frame) : QWidget(&frame), frame_(frame) {
    setObjectName(QStringLiteral("realTimeView"));
    // The panels are children of the frame, so they are placed in its client coordinates.
    graphBar_ = new PlaceholderPanel(QStringLiteral("graphBar"), kGraphBarWidthUnits,
                                     kGraphBarHeightUnits, &frame);
    alarmPanel_ = new PlaceholderPanel(QStringLiteral("alarmPanel"), kAlarmPanelWidthUnits,
                                       kAlarmPanelHeightUnits, &frame);
    meterPanel_ = new CMeterPanel(&frame);
    scrollStrip_ = new PlaceholderPanel(QStringLiteral("scrollStrip"), kScrollStripWidthUnits,
                                        kScrollStripHeightUnits, &frame);
}

void CTavView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPanels();
}

void CTavView::layoutPanels() {
    if (!heightsTaken_) {
        heights_ = takePanelHeights(graphBar_->contentsRect().height(),
                                    alarmPanel_->contentsRect().height());
        heightsTaken_ = true;
    }
    const QSize client = frame_.clientSize();
    const QPoint origin = frame_.clientOrigin();
    const PanelPlacement p = placePanels(client.width(), client.height(), heights_);
    place(graphBar_, p.graphBar, origin);
    if (p.alarmPanel) {
        place(alarmPanel_, *p.alarmPanel, origin);
    }
    place(meterPanel_, p.meterPanel, origin);
    if (p.scrollStrip) {
        place(scrollStrip_, *p.scrollStrip, origin);
    }
    for (QWidget* panel :
         {graphBar_, alarmPanel_, static_cast<QWidget*>(meterPanel_), scrollStrip_}) {
        panel->raise();
        panel->show();
    }
}

} // namespace quelm
