#pragma once
// Keeps the recording journal (files/recording_journal.h) of the live store: after each
// committed sample it appends what the journal does not hold yet, with the units and the
// Y axis of the moment, so that a crash, a kill or a power loss costs at most the sample
// being written. The window's journal (app/document_journal.h) and `quelm-cli record`
// keep one through their live session (session/live_session.h).
//
// What the session calls, and when:
//   - follow(store, units, yScale) after every commit of a sample
//     (the live session, the first to hear of it). The first commit of a recording creates its
//     journal in the folder given; each later one appends the new samples.
//   - discard() once the recording is safe or unwanted: after a Save that succeeded,
//     after the close question or Run's question whether to save it first was answered
//     "No", and at a new Run after the recording was saved. Nothing else removes a
//     journal.
//   - Nothing at exit, a crash or a stop signal: the destructor releases the lock and
//     keeps the file; it is recovered at the next start or by `quelm-cli recover`.
//
// A fresh recording (the store holds another recording: LiveSampleStore::recordingId) gets
// a new journal. The previous one, not
// discarded, stays on disk, locked until the keeper goes, and is recovered then. Samples
// committed after a discard (a Save while the recording goes on) start a new journal
// holding the whole recording again.

#include "core/common/status.h"
#include "core/formats/recording_journal.h"
#include "core/meter/meter_reading.h"
#include "core/realtime/journal_keeper.h"
#include "core/realtime/live_sample_store.h"
#include "core/realtime/y_scale.h"

#include <filesystem>
#include <optional>

namespace quelm {

class LiveJournal final : public JournalKeeper {
public:
    explicit LiveJournal(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Brings the journal up to the store's committed samples and flushes them. A failure
    // (a full disk, a folder that cannot be written) says why; the samples not written
    // are carried by the next call that succeeds. Nothing is done for an empty store.
    Status follow(const LiveSampleStore& store, const DisplayUnitState& units,
                  const YScale& yScale) override;

    // Removes the current journal; the next commit starts a new one.
    Status discard() override;

    // The data file the recording is meant for, named in every journal started from now on
    // (recording_journal.h), so that recovery saves it there; empty for none.
    void setDestination(std::filesystem::path dataFile) { destination_ = std::move(dataFile); }
    JournalWriter handOver() override;

    // The folder journals are made in.
    const std::filesystem::path& folder() const { return folder_; }
    // The journal being written; empty when there is none.
    const std::filesystem::path& path() const override { return writer_.path(); }

private:
    std::filesystem::path folder_;
    std::filesystem::path destination_;
    JournalWriter writer_;
    // Journals of earlier recordings that were never saved, locked until the program ends.
    std::vector<JournalWriter> earlier_;
    // The recording the open journal holds.
    std::optional<RecordingId> followed_;
};

} // namespace quelm
