#pragma once
// What the window finds at start in the places its journal is kept (document_journal.h):
// the recordings of interrupted journals, held so that no other program takes them
// while the user is asked, and the texts of the question and of what became of each.

#include "core/common/recording.h"
#include "core/formats/recording_journal.h"
#include "core/saving/journal_recovery.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quelm {

// An interrupted journal, claimed and read.
struct FoundRecording {
    std::filesystem::path journal;
    std::unique_ptr<JournalClaim> claim;
    Recording recording;
    // What the journal lost (a torn or damaged tail), one sentence each.
    std::vector<std::string> dropped;
    // The data file `quelm-cli record` was recording to, which its journals name (a record
    // into the settings folder, or its journal moved to a place the window also uses);
    // empty for the window's own journals, which name none.
    std::filesystem::path destination;

    bool leftByRecord() const { return !destination.empty(); }
};

struct InterruptedRecordings {
    // Newest start first.
    std::vector<FoundRecording> found;
    // Journals that could not be read, kept as they are: one sentence each.
    std::vector<std::string> problems;
};

// Every interrupted journal in `places`. One whose program still runs, or that another
// program is recovering, is left alone.
InterruptedRecordings findInterruptedRecordings(const std::vector<std::filesystem::path>& places);

// "Quelm was closed before a recording of 123 samples from 13/12/26 05:49:53 was saved.
// Restore it?"; of a journal `quelm-cli record` left, "quelm-cli record was stopped
// before a recording of ...".
std::string recoveryQuestion(const FoundRecording& found);
// What each answer does, where "Save as file" writes (a journal of `quelm-cli record` goes
// to the file it was recording to), how many older recordings are saved as files whatever
// the answer, and what the journal lost.
std::string recoveryDetails(const FoundRecording& newest, int olderCount,
                            const std::filesystem::path& settingsFolder);
// Where a recovered journal's recording went, or why it is kept.
std::string recoveryOutcome(const JournalRecovery& recovery);

} // namespace quelm
