#pragma once
// The window's recording journal: the live store's keeper (realtime/live_journal.h) with
// the window's rules for where it is written and what removes it.
//
// Where: in the settings folder or, when no journal can be started there or it stops
// taking samples (a full disk), in the next of the places the stop-signal save falls back
// to (files/fallback_save_places.h) that takes one (realtime/fallback_journal.h). The
// window looks for interrupted journals in the same places at start.
//
// What removes it: discard(), which the window calls after a save that wrote the
// recording's files (Save, the close's Yes, the save a stop signal makes) and after a "No"
// that gives the recording up (the close question's, or that of Run's question whether to
// save it first). A new Run after a save finds it gone already. Nothing else does: a
// program that ends in any other way leaves it to be recovered at the next start, and so
// does a new recording that replaces one whose save failed.

#include "core/common/status.h"
#include "core/formats/recording_journal.h"
#include "core/meter/meter_reading.h"
#include "core/realtime/fallback_journal.h"
#include "core/realtime/journal_keeper.h"
#include "core/realtime/live_sample_store.h"
#include "core/realtime/y_scale.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace quelm {

class DocumentJournal final : public JournalKeeper {
public:
    // `places` in the order they are tried, the settings folder first.
    explicit DocumentJournal(std::vector<std::filesystem::path> places);

    // After each commit: the journal is brought up to the store's samples and flushed.
    // A failure says why; the samples are carried by the next call that succeeds.
    Status follow(const LiveSampleStore& store, const DisplayUnitState& units,
                  const YScale& yScale) override;

    // The store holds a recording restored from the journal `source` holds: a journal of
    // this program takes the whole recording at once, and `source` is removed as soon as
    // that holds it. When it cannot, `source` stays claimed, so no other program recovers
    // it meanwhile; discard() removes it with the recording, and after a new recording
    // that replaced it unsaved (a save that failed) it stays held until this program
    // ends, to be recovered again at the next start.
    Status adoptRestored(const LiveSampleStore& store, const DisplayUnitState& units,
                         const YScale& yScale, std::unique_ptr<JournalClaim> source);

    // The recording is saved or declined: its journal is removed, with the one it was
    // restored from when that is still held.
    Status discard() override;
    JournalWriter handOver() override { return journal_.handOver(); }
    std::vector<std::string> takeMoves() override { return journal_.takeMoves(); }

    const std::vector<std::filesystem::path>& places() const { return journal_.places(); }
    // The journal being written; empty when there is none.
    const std::filesystem::path& path() const override { return journal_.path(); }

private:
    FallbackJournal journal_;
    // The journal a restored recording came from, until a journal of this program holds it.
    std::unique_ptr<JournalClaim> restoredSource_;
    RecordingId restoredRecording_ = 0;
    // Sources of restored recordings that another recording replaced unsaved.
    std::vector<std::unique_ptr<JournalClaim>> unsavedSources_;
};

} // namespace quelm
