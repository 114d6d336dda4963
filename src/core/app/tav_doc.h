#pragma once
// The document of the single-document program: it owns the live data. The
// settings file, the decoder with its display unit state and running extremes,
// the alarm flags, the live sample store with its recording control and journal, the live
// graph's channel choice and Y scale, the six alarm limits, and the saved
// recordings of the "Graph" window. Views and
// panels hold references to these and paint them; they refresh through the
// document when something they all show has changed (a new port, a fresh
// recording).

#include "core/alarms/alarm_limits.h"
#include "core/alarms/alarm_monitor.h"
#include "core/app/document_journal.h"
#include "core/files/fallback_save_places.h"
#include "core/files/recording_journal.h"
#include "core/files/settings_file.h"
#include "core/logger/logger_review.h"
#include "core/meter/reading_applier.h"
#include "core/realtime/graph_channels.h"
#include "core/realtime/live_sample_store.h"
#include "core/realtime/recording_control.h"
#include "core/realtime/y_scale.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quelm {

class CTavDoc {
public:
    using ViewRefresher = std::function<void()>;

    // Reads the Y scale and the alarm limits from the settings file in the
    // settings folder under documentsFolder. The journal is kept in the settings
    // folder, or in the first of the user's folders after it that takes it.
    explicit CTavDoc(const std::filesystem::path& documentsFolder, const UserFolders& user = {});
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

    // The recording's journal, against a crash (document_journal.h).
    const DocumentJournal& journal() const { return journal_; }
    // After each commit: the new samples go to the journal, with the units and the Y
    // axis of the moment.
    Status journalCommittedSamples();
    // The recording is saved or declined: its journal goes.
    Status discardJournal() { return journal_.discard(); }
    // Puts a recording that a journal kept back in the store, as Stop leaves one, with
    // the display units and the Y axis it was recorded with, then has the views drawn.
    // Its journal is then this program's (DocumentJournal::adoptRestored): the result
    // says whether that journal was written. Nothing, and nothing changed, when the
    // recording cannot be restored (see RecordingControl::restore).
    std::optional<Status> restoreRecording(const Recording& recording,
                                           std::unique_ptr<JournalClaim> source);

    GraphChannels& channels() { return channels_; }
    const GraphChannels& channels() const { return channels_; }
    YScale& yScale() { return yScale_; }
    const YScale& yScale() const { return yScale_; }

    AlarmLimitSet& alarmLimits() { return alarmLimits_; }
    const AlarmLimitSet& alarmLimits() const { return alarmLimits_; }
    // Extreme texts and alarm flags, against the limits above.
    AlarmMonitor& alarms() { return alarms_; }
    const AlarmMonitor& alarms() const { return alarms_; }

    // The "Graph" window's store, shown record, flags, zoom and tables; they
    // outlive the window.
    LoggerReview& loggerReview() { return logger_; }
    const LoggerReview& loggerReview() const { return logger_; }

    void addView(ViewRefresher refresh) { views_.push_back(std::move(refresh)); }
    void updateAllViews() const;

private:
    SettingsFile settings_;
    ReadingApplier reading_;
    LiveSampleStore store_;
    RecordingControl recording_{store_};
    DocumentJournal journal_;
    GraphChannels channels_;
    YScale yScale_;
    AlarmLimitSet alarmLimits_;
    AlarmMonitor alarms_{[this] { return alarmLimits_.limits(); }};
    LoggerReview logger_;
    std::vector<ViewRefresher> views_;
};

} // namespace quelm
