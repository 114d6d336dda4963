#pragma once
// The end of a recording's way: saved, and only then its journal gone. What the save
// reports is handed back whole, so that each front end only chooses its words: where the
// files went, why the places before did not take them, or why nothing could be saved and
// which journal keeps the recording meanwhile.

#include "core/common/recording.h"
#include "core/common/status.h"
#include "core/formats/recording_journal.h"
#include "core/saving/recording_file_save.h"

#include <filesystem>

namespace quelm {

struct ReleaseOutcome {
    // How the save went: where the files went, or why they could not be written.
    SavedRecordingFile saved;
    // After a save: the journal was removed, or why not (it is then offered again at the
    // next start, which finds the recording saved).
    Status journalRemoved = Status::success();
    // After a failed save: the journal that keeps the recording; empty when there is none.
    std::filesystem::path keptIn;
};

// A recording handed over to be saved elsewhere (`quelm-cli record` saves on a thread of
// its own while the next file records), with the journal that holds it until it is saved.
class RecordingRelease {
public:
    RecordingRelease(Recording recording, JournalWriter journal)
        : recording_(std::move(recording)), journal_(std::move(journal)) {}

    const Recording& recording() const { return recording_; }

    // The save is done: a saved recording's journal goes; an unsaved one's is closed and
    // stays on the disk for recovery.
    ReleaseOutcome finish(SavedRecordingFile saved);

private:
    Recording recording_;
    JournalWriter journal_;
};

} // namespace quelm
