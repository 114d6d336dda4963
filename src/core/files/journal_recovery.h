#pragma once
// Turning an interrupted journal back into a data file and its export. One rule for the
// window's recovery at start and `quelm-cli recover`: a journal still held by its writer
// is left alone, one that cannot be read or saved is kept, and a journal is removed only
// once both files of its recording are written; nothing existing is ever replaced.

#include "core/files/recording_journal.h"
#include "core/files/unattended_save.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quelm {

struct JournalRecovery {
    enum class Outcome {
        Recovered,  // saved as `savedAs` (and its export), the journal removed
        InUse,      // its program still runs; nothing done
        Unreadable, // it could not be read or held no whole sample; kept, `reason` says why
        NotSaved,   // read, but no folder took the files; kept, `reason` says why
    };

    Outcome outcome = Outcome::Unreadable;
    std::filesystem::path journal;
    // Recovered: the data file written; its export is exportPathFor(savedAs).
    std::filesystem::path savedAs;
    // Recovered and NotSaved: samples that were whole.
    int samples = 0;
    // What the journal lost (a torn or damaged tail), one sentence each.
    std::vector<std::string> dropped;
    // Folders passed over before the one that took the files, one sentence each.
    std::vector<std::string> passedOver;
    // Unreadable and NotSaved: one line the user reads. Recovered: empty, or a journal
    // that could not be removed after saving.
    std::string reason;
};

// Claims `journal`, reads it and saves what is whole under `fileName` (the recovered
// file name of its start when empty; ".RavDat" appended when it has no extension) in the
// first of `folders` that takes it, with " (2)" and so on while either file exists there
// (saveInFirstFreePlace). Then the journal is removed.
JournalRecovery recoverJournal(const std::filesystem::path& journal,
                               const std::vector<std::filesystem::path>& folders,
                               const std::filesystem::path& fileName = {});

} // namespace quelm
