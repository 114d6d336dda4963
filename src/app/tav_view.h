#pragma once
// The real-time view: the area of the live graph, and the owner of the four
// panels around it, which it places in the main frame on every resize.

#include "app/panel_layout.h"
#include "files/settings_file.h"
#include "realtime/graph_channels.h"
#include "realtime/live_sample_store.h"
#include "realtime/recording_control.h"
#include "realtime/recording_driver_qt.h"
#include "realtime/run_prompt_dialogs.h"
#include "realtime/y_scale.h"

#include <QWidget>

namespace quelm {

class CAlarmPanel;
class CGraphBar;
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

    CGraphBar* graphBar() const { return graphBar_; }
    CAlarmPanel* alarmPanel() const { return alarmPanel_; }
    CMeterPanel* meterPanel() const { return meterPanel_; }
    QWidget* scrollStrip() const { return scrollStrip_; }

    // The two heights taken at the first resize; zero before it.
    const PanelHeights& panelHeights() const { return heights_; }

    // Places the panels for the frame's current client size.
    void layoutPanels();

    const SettingsFile& settings() const { return settings_; }
    RecordingControl& recording() { return recording_; }
    const GraphChannels& channels() const { return channels_; }
    const YScale& yScale() const { return yScale_; }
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
    SettingsFile settings_;
    LiveSampleStore store_;
    RecordingControl recording_{store_};
    CRecordingDriver recordingDriver_{recording_};
    CRunPromptDialogs runPrompts_{this};
    GraphChannels channels_;
    YScale yScale_;
    CGraphBar* graphBar_;
    CAlarmPanel* alarmPanel_;
    CMeterPanel* meterPanel_;
    QWidget* scrollStrip_;
    PanelHeights heights_;
    bool heightsTaken_ = false;
};

} // namespace quelm
