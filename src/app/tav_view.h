#pragma once
// The real-time view: the area of the live graph, and the owner of the four
// panels around it, which it places in the main frame on every resize. The
// data it and its panels show belongs to the document; the view keeps only
// what it paints and places, the sample timer and the Run command's dialogs.

#include "app/panel_layout.h"
#include "realtime/recording_driver_qt.h"
#include "realtime/run_prompt_dialogs.h"

#include <QWidget>

namespace quelm {

class CAlarmPanel;
class CGraphBar;
class CMainFrame;
class CMeterPanel;
class CTavDoc;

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

    CGraphBar* graphBar() const { return graphBar_; }
    CAlarmPanel* alarmPanel() const { return alarmPanel_; }
    CMeterPanel* meterPanel() const { return meterPanel_; }
    QWidget* scrollStrip() const { return scrollStrip_; }

    // The two heights taken at the first resize; zero before it.
    const PanelHeights& panelHeights() const { return heights_; }

    // Places the panels for the frame's current client size.
    void layoutPanels();

    CTavDoc& document() const { return doc_; }
    const CRecordingDriver& recordingDriver() const { return recordingDriver_; }
    // Where the Run command's save question hands over to Save.
    CRunPromptDialogs& runPrompts() { return runPrompts_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void registerRecordingCommands();
    void refresh();

    CMainFrame& frame_;
    CTavDoc& doc_;
    CRecordingDriver recordingDriver_;
    CRunPromptDialogs runPrompts_{this};
    CGraphBar* graphBar_;
    CAlarmPanel* alarmPanel_;
    CMeterPanel* meterPanel_;
    QWidget* scrollStrip_;
    PanelHeights heights_;
    bool heightsTaken_ = false;
};

} // namespace quelm
