#pragma once
// The document of the single-document program: it owns the live data. The
// settings file, the live session (session/live_session.h: the decoder with its
// display unit state and running extremes, the alarm flags, the live sample store
// with its recording control, the live graph's channel choice and Y scale) with the
// window's recording journal, the six alarm limits, and the saved recordings of the
// "Graph" window. Views and panels hold references to these and paint them; they
// refresh through the document when something they all show has changed (a new
// port, a fresh recording).

#include "core/alarms/alarm_limits.h"
#include "core/app/document_journal.h"
#include "core/formats/recording_journal.h"
#include "core/logger/logger_review.h"
#include "core/saving/fallback_save_places.h"
#include "core/session/live_session.h"
#include "core/settings/settings_file.h"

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

    // The live data: decoder, store, recording control, alarm monitor, channels and Y
    // scale. Its readings are fed by whoever runs the link; its journal is the one below.
    LiveSession& live() { return live_; }
    const LiveSession& live() const { return live_; }

    // The recording's journal, against a crash (document_journal.h); the live session
    // keeps it after each commit.
    const DocumentJournal& journal() const { return journal_; }
    // Puts a recording that a journal kept back in the store, as Stop leaves one, with
    // the display units and the Y axis it was recorded with, then has the views drawn.
    // Its journal is then this program's (DocumentJournal::adoptRestored): the result
    // says whether that journal was written. Nothing, and nothing changed, when the
    // recording cannot be restored (see RecordingControl::restore).
    std::optional<Status> restoreRecording(const Recording& recording,
                                           std::unique_ptr<JournalClaim> source);

    // The live session's alarm monitor judges each frame against these.
    AlarmLimitSet& alarmLimits() { return alarmLimits_; }
    const AlarmLimitSet& alarmLimits() const { return alarmLimits_; }

    // The "Graph" window's store, shown record, flags, zoom and tables; they
    // outlive the window.
    LoggerReview& loggerReview() { return logger_; }
    const LoggerReview& loggerReview() const { return logger_; }

    void addView(ViewRefresher refresh) { views_.push_back(std::move(refresh)); }
    void updateAllViews() const;

private:
    SettingsFile settings_;
    AlarmLimitSet alarmLimits_;
    DocumentJournal journal_;
    LiveSession live_;
    LoggerReview logger_;
    std::vector<ViewRefresher> views_;
};

} // namespace quelm
