#pragma once
// The graph bar above the live graph: the channel buttons, the "Y Axis" button
// and the four read-outs of the recording (start time, sample count, battery
// level, sample rate).

#include "core/meter/reading_sinks.h"
#include "core/realtime/graph_channels.h"
#include "core/realtime/recording_control.h"
#include "core/realtime/y_scale.h"
#include "core/settings/settings_file.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace quelm {

class CGraphBar : public QWidget, public BatterySink {
    Q_OBJECT
public:
    // Template size in dialog units.
    static constexpr int kWidthUnits = 359;
    static constexpr int kHeightUnits = 47;

    // The channel choice and Y scale belong to the live view; the bar changes
    // them and says so with graphChanged().
    CGraphBar(const RecordingControl& recording, GraphChannels& channels, YScale& yScale,
              const SettingsFile& settings, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // The battery text of each frame; the read-outs are refreshed with it.
    void showBattery(const std::string& text) override;

    QLineEdit* startTimeReadout() const { return startTime_; }
    QLineEdit* dataNoReadout() const { return dataNo_; }
    QLineEdit* batteryReadout() const { return battery_; }
    QLineEdit* sampleRateReadout() const { return sampleRate_; }
    QPushButton* channelButton(ChannelButton button) const;
    QPushButton* yAxisButton() const { return yAxis_; }

    // What the Y Axis dialog's Fit offers: the axis that fits the live graph's curves on
    // screen, or why there is none. Without it Fit stays disabled.
    void setYAxisFitSource(std::function<Result<YAxisIndices>()> source) {
        fitSource_ = std::move(source);
    }

public slots:
    // Pushes the recording's texts and the battery text into the read-outs.
    void refreshReadouts();
    // "Y Axis": the dialog preselected from the settings file; OK sets the scale
    // and writes the chosen positions.
    void openYAxisDialog();
    // Sets the scale to list positions (one outside its list leaves its value) and writes
    // them, as the dialog's OK does.
    void applyYAxis(YAxisIndices chosen);

signals:
    // The channel choice or the Y scale changed: every view repaints.
    void graphChanged();
    // The Y axis choice could not be kept in the settings file; the reason is for the user.
    void settingsNotSaved(const QString& reason);

private:
    void pressChannelButton(ChannelButton button);

    const RecordingControl& recording_;
    GraphChannels& channels_;
    YScale& yScale_;
    const SettingsFile& settings_;
    std::string batteryText_;
    std::function<Result<YAxisIndices>()> fitSource_;

    QLineEdit* startTime_;
    QLineEdit* dataNo_;
    QLineEdit* battery_;
    QLineEdit* sampleRate_;
    QPushButton* channelButtons_[kChannelButtonCount];
    QPushButton* yAxis_;
};

} // namespace quelm
