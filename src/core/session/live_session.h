#pragma once
// The live session: everything that follows the meter while a program runs, composed once
// for the window's document and for `quelm-cli record`, `monitor` and `decode`. It owns the
// reading applier with its decoder state (display units, IR settling, running extremes),
// the live sample store with its recording control, the alarm monitor, the live graph's
// channel choice and Y scale, and keeps the recording's journal.
//
// A frame's reading goes from the applier to the recording control (the staging slot and
// the fresh-store handshake), to the panels the owner shows it on, and to the alarm monitor
// (extreme texts and alarm flags), in that order; then the capacity check.
//
// The recording loop is here, once, for the window and `quelm-cli record`: a tick of the
// sample timer commits the newest reading and journals it before any other observer of the
// recording control hears of the sample (the session is its first observer), and says what
// the journal did; saveAndRelease() and RecordingRelease (recording_release.h) save a
// recording and let its journal go. No clock, no timer and no port: the owner feeds the
// applier from its link, ticks the sample timer and chooses the words.

#include "core/alarms/alarm_monitor.h"
#include "core/common/recording.h"
#include "core/common/status.h"
#include "core/meter/reading_applier.h"
#include "core/meter/reading_sinks.h"
#include "core/realtime/graph_channels.h"
#include "core/realtime/journal_keeper.h"
#include "core/realtime/live_sample_store.h"
#include "core/realtime/recording_control.h"
#include "core/realtime/y_scale.h"
#include "core/session/recording_release.h"

#include <functional>
#include <string>
#include <vector>

namespace quelm {

// What the journal did with the newest committed sample.
struct JournalNews {
    // Success, or why the journal did not take the sample; the next commit that succeeds
    // writes what this one could not.
    Status status = Status::success();
    // The first failure after the journal last took a sample: the user is told, once, that
    // the recording is not kept safe; it is said again only after the journal took samples
    // again.
    bool startedFailing = false;
    // Where the journal moved (a full disk), one sentence each.
    std::vector<std::string> moves;
};

// What one tick of the sample timer did.
struct SampleTick {
    bool committed = false;
    // Only when a sample was committed.
    JournalNews journal;
};

class LiveSession final : private RecordingObserver {
public:
    // The alarms are judged against `limits` at every frame. `journal` keeps the recording
    // safe against a crash, in the place its owner chose, and outlives the session; a
    // session that never records (one that only watches the meter) has none.
    LiveSession(AlarmMonitor::LimitSource limits, JournalKeeper* journal, YScale yScale = {});
    ~LiveSession() override;
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    // Decodes each receive event for the consumers below; the link feeds it.
    ReadingApplier& reading() { return reading_; }
    const ReadingApplier& reading() const { return reading_; }
    LiveSampleStore& store() { return store_; }
    const LiveSampleStore& store() const { return store_; }
    RecordingControl& recording() { return recording_; }
    const RecordingControl& recording() const { return recording_; }
    // Extreme texts and alarm flags after each frame.
    AlarmMonitor& alarms() { return alarms_; }
    const AlarmMonitor& alarms() const { return alarms_; }
    GraphChannels& channels() { return channels_; }
    const GraphChannels& channels() const { return channels_; }
    YScale& yScale() { return yScale_; }
    const YScale& yScale() const { return yScale_; }

    // The window's meter panel and battery read-out show each frame too; nullptr for
    // none. The recording and the alarms always have it.
    void showReadingsOn(MeterDisplaySink* display, BatterySink* battery);

    // The sample timer's tick: commits the newest reading when one came, journals it, and
    // says what it did.
    SampleTick sampleTick();
    // What the journal did at the newest commit, whichever timer ticked.
    const JournalNews& journalNews() const { return journalNews_; }

    // The recording is saved or declined: its journal goes.
    Status discardJournal();
    // Saves the recording with nobody to ask (`save` writes it; the session passes its
    // snapshot) and, once the files are written, lets its journal go. A recording that
    // could not be saved stays in its journal, for the next start or `quelm-cli recover`.
    ReleaseOutcome saveAndRelease(const std::function<SavedRecordingFile(const Recording&)>& save);
    // Hands the recording as it stands to be saved elsewhere (another thread), with its
    // journal; later samples start a new journal. Finish the release with the save's outcome.
    RecordingRelease handOver();
    // The Run command (RecordingControl::run). A recording the user declined to save goes
    // with its journal, which would otherwise be offered again at the next start; the
    // result says whether the journal went.
    Status run(RunPrompts& prompts);

    // The units the recording is drawn and saved with: the meter's as they stand, or a
    // restored recording's own until the next recording takes the store.
    const DisplayUnitState& recordingUnits() const;

    // The recording as Save writes it: the committed samples with the recording's units
    // and the Y axis of the moment.
    Recording snapshot() const;

    // Puts a recording that a journal kept back in the store, as Stop leaves one, with the
    // display units and the Y axis it was recorded with; the meter's units stay the
    // meter's. False, with nothing changed, when it cannot be restored (see
    // RecordingControl::restore).
    [[nodiscard]] bool restore(const Recording& recording);

private:
    // The first observer of the recording control: every commit is journaled before
    // anyone shows it, so a sample seen on the screen survives a kill.
    void onSampleCommitted() override;

    ReadingApplier reading_;
    LiveSampleStore store_;
    RecordingControl recording_{store_};
    AlarmMonitor alarms_;
    GraphChannels channels_;
    YScale yScale_;
    JournalKeeper* journal_;
    JournalNews journalNews_;
};

} // namespace quelm
