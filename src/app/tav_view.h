#pragma once
// The real-time view: the area of the live graph, and the owner of the four
// panels around it, which it places in the main frame on every resize.

#include "app/panel_layout.h"

#include <QWidget>

namespace quelm {

class CMainFrame;
class CMeterPanel;

class CTavView : public QWidget {
    Q_OBJECT
public:
    // Graph bar, alarm panel and scroll strip sizes in dialog units.
    static constexpr int kGraphBarWidthUnits = 359;
    static constexpr int kGraphBarHeightUnits = 47;
    static constexpr int kAlarmPanelWidthUnits = 431;
    static constexpr int kAlarmPanelHeightUnits = 47;
    static constexpr int kScrollStripWidthUnits = 402;
    static constexpr int kScrollStripHeightUnits = 13;

    explicit CTavView(CMainFrame& frame);

    QWidget* graphBar() const { return graphBar_; }
    QWidget* alarmPanel() const { return alarmPanel_; }
    CMeterPanel* meterPanel() const { return meterPanel_; }
    QWidget* scrollStrip() const { return scrollStrip_; }

    // The two heights taken at the first resize; zero before it.
    const PanelHeights& panelHeights() const { return heights_; }

    // Places the panels for the frame's current client size.
    void layoutPanels();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CMainFrame& frame_;
    QWidget* graphBar_;
    QWidget* alarmPanel_;
    CMeterPanel* meterPanel_;
    QWidget* scrollStrip_;
    PanelHeights heights_;
    bool heightsTaken_ = false;
};

} // namespace quelm
