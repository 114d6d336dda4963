#pragma once
// Turning an interrupted journal back into a data file and its export. One rule for the
// window's recovery at start, `quelm-cli recover` and `quelm-cli record`'s start: a journal
// still held by its writer is left alone, one that cannot be read or saved is kept, and a
// journal is removed only once both files of its recording are written (or were, before
// its program ended); nothing existing is ever replaced. A journal that holds nothing (its
// program ended before the first sample) goes without a word.

#include "core/formats/recording_journal.h"
#include "core/saving/unattended_save.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quelm {

struct JournalRecovery {
    enum class Outcome {
        Recovered,    // saved as `savedAs` (and its export), the journal removed
        AlreadySaved, // `savedAs` and its export hold the recording already; journal removed
        Empty,        // it held no sample and no damage; removed
        InUse,        // its program still runs; nothing done
        Unreadable,   // it could not be read or held no whole sample; kept, `reason` says why
        NotSaved,     // read, but no folder took the files; kept, `reason` says why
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

// Whether the file a journal names as its destination holds its recording whole, with its
// export: its program was stopped after saving and before the journal went.
bool savedWhole(const JournalReadResult& read);

// Claims `journal`, reads it and saves what is whole under `fileName` (".RavDat" appended
// when it has no extension) in the first of `folders` that takes it, with " (2)" and so on
// while either file exists there (saveInFirstFreePlace). Then the journal is removed.
// Without `fileName`, a journal that names its destination (`quelm-cli record`'s) is saved
// as that file, tried in its own folder before `folders`: a part of a numbered series as
// its number, or the next free one (series_names.h); other journals under the recovered
// file name of their start.
JournalRecovery recoverJournal(const std::filesystem::path& journal,
                               const std::vector<std::filesystem::path>& folders,
                               const std::filesystem::path& fileName = {});
// The same under the first of `names` that is free in the first of `folders` that takes it.
JournalRecovery recoverJournal(const std::filesystem::path& journal,
                               const std::vector<std::filesystem::path>& folders,
                               const CandidateNames& names);

} // namespace quelm
