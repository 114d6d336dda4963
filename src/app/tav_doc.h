#pragma once
// The document of the single-document program: it owns the live data. The
// settings file, the decoder with its display unit state, running extremes and
// alarm flags, the live sample store with its recording control, the live
// graph's channel choice and Y scale, and the six alarm limits. Views and
// panels hold references to these and paint them; they refresh through the
// document when something they all show has changed (a new port, a fresh
// recording).

#include "alarms/alarm_limits.h"
#include "files/settings_file.h"
#include "meter/reading_applier.h"
#include "realtime/graph_channels.h"
#include "realtime/live_sample_store.h"
#include "realtime/recording_control.h"
#include "realtime/y_scale.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace quelm {

class CTavDoc {
public:
    using ViewRefresher = std::function<void()>;

    // Reads the Y scale and the alarm limits from the settings file in the
    // settings folder under documentsFolder.
    explicit CTavDoc(const std::filesystem::path& documentsFolder);
    CTavDoc(const CTavDoc&) = delete;
    CTavDoc& operator=(const CTavDoc&) = delete;

    const SettingsFile& settings() const { return settings_; }

    // Decoder state, extremes and alarm flags; its consumers are set by whoever
    // runs the link.
    ReadingApplier& reading() { return reading_; }
    const ReadingApplier& reading() const { return reading_; }

    LiveSampleStore& store() { return store_; }
    const LiveSampleStore& store() const { return store_; }
    RecordingControl& recording() { return recording_; }
    const RecordingControl& recording() const { return recording_; }

    GraphChannels& channels() { return channels_; }
    const GraphChannels& channels() const { return channels_; }
    YScale& yScale() { return yScale_; }
    const YScale& yScale() const { return yScale_; }

    AlarmLimitSet& alarmLimits() { return alarmLimits_; }
    const AlarmLimitSet& alarmLimits() const { return alarmLimits_; }

    void addView(ViewRefresher refresh) { views_.push_back(std::move(refresh)); }
    void updateAllViews() const;

private:
    SettingsFile settings_;
    ReadingApplier reading_;
    LiveSampleStore store_;
    RecordingControl recording_{store_};
    GraphChannels channels_;
    YScale yScale_;
    AlarmLimitSet alarmLimits_;
    std::vector<ViewRefresher> views_;
};

} // namespace quelm
