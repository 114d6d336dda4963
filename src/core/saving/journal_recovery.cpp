/*
 * Recovers a journal in a fixed order: claim it, read it, then either remove it or save its whole
 * samples and remove it only after that save succeeds. A journal is removed without saving when it
 * holds nothing, or when its destination already holds the recording whole. The two recoverJournal
 * overloads differ only in the SavePlan they give recover: one derives names and folders from the
 * journal's destination and the given file name, the other passes fixed ones through. A claim that
 * fails or reports InUse returns before anything is read, so the journal is left as it was.
 */
#include "core/saving/journal_recovery.h"

#include "core/common/file_error_text.h"
#include "core/formats/save_paths.h"
#include "core/saving/save_command.h"
#include "core/saving/series_names.h"
#include "core/storage/regular_file_read.h"

#include <algorithm>
#include <functional>
#include <system_error>
#include <utility>

namespace quelm {

namespace {

namespace fs = std::filesystem;

// Reads at most bytes.size() bytes. The four-iterator std::equal also compares lengths, so a read
// that returns a different count does not match, and neither does a failed read.
bool holdsBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    const FileRead read = readRegularFile(path, bytes.size());
    return read.ok() &&
           std::equal(read.bytes.begin(), read.bytes.end(), bytes.begin(), bytes.end(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// A given file name wins. Without one, a journal with no destination takes its recording's
// recovered name. A destination like FILE-0003.RavDat keeps its series number, and any other
// destination keeps its own file name.
CandidateNames namesFor(const JournalReadResult& read, const fs::path& fileName) {
    if (!fileName.empty()) {
        return copiesOf(withDefaultExtension(fileName));
    }
    if (read.destination.empty()) {
        return copiesOf(recoveredFileName(read.recording));
    }
    if (const auto part = seriesPartOf(read.destination)) {
        return seriesNames(part->given, part->number);
    }
    return copiesOf(read.destination.filename());
}

std::vector<fs::path> foldersFor(const JournalReadResult& read, const fs::path& fileName,
                                 const std::vector<fs::path>& folders) {
    // This is the same test as namesFor's first two cases: with a given name or no destination,
    // the folders are used exactly as passed.
    if (!fileName.empty() || read.destination.empty()) {
        return folders;
    }
    // Its own folder only while it is there: one that is gone (a stick pulled out) is not
    // made again, where a mount point would take the files onto another disk.
    std::vector<fs::path> tried;
    // For example, destination /media/stick/run.RavDat with the stick present and folders
    // {/media/stick, S} gives {/media/stick, S}, because the repeated folder is skipped below.
    if (std::error_code ec; fs::is_directory(read.destination.parent_path(), ec)) {
        tried.push_back(read.destination.parent_path());
    }
    for (const fs::path& folder : folders) {
        if (std::find(tried.begin(), tried.end(), folder) == tried.end()) {
            tried.push_back(folder);
        }
    }
    return tried;
}

// Where a journal's recording is saved once it is read: the names tried and the folders.
using SavePlan =
    std::function<std::pair<CandidateNames, std::vector<fs::path>>(const JournalReadResult& read)>;

JournalRecovery recover(const fs::path& journal, const SavePlan& plan) {
    JournalRecovery recovery;
    recovery.journal = journal;
    const std::string named = "The journal \"" + pathText(journal) + "\"";

    JournalClaim claim;
    const Status claimed = claim.claim(journal);
    // InUse is tested before the general failure so that a journal still held by its writer gets
    // no reason text.
    if (claimed.is(FailureKind::InUse)) {
        recovery.outcome = JournalRecovery::Outcome::InUse;
        return recovery;
    }
    if (!claimed) {
        recovery.outcome = JournalRecovery::Outcome::Unreadable;
        recovery.reason = named + " was not recovered. " + claimed.reason();
        return recovery;
    }

    const JournalReadResult read = claim.read();
    // An empty journal is removed even though nothing is saved. A failed removal fills reason, but
    // the outcome stays Empty.
    if (read.holdsNothing()) {
        recovery.outcome = JournalRecovery::Outcome::Empty;
        if (const Status removed = claim.remove(); !removed) {
            recovery.reason = removed.reason();
        }
        return recovery;
    }
    if (!read.ok()) {
        recovery.outcome = JournalRecovery::Outcome::Unreadable;
        recovery.reason = named + " was not recovered. " + read.reason();
        return recovery;
    }
    // Both counts are filled before the save is tried, so a NotSaved outcome still reports them.
    recovery.samples = static_cast<int>(read.recording.samples.size());
    recovery.dropped = read.dropped;

    // Tested before any save, so files written whole before the program ended are not saved again
    // under a copy's name.
    if (savedWhole(read)) {
        recovery.outcome = JournalRecovery::Outcome::AlreadySaved;
        recovery.savedAs = read.destination;
        if (const Status removed = claim.remove(); !removed) {
            recovery.reason = removed.reason();
        }
        return recovery;
    }
    // The plan runs only after the read is known to be good, so namesFor and foldersFor always see
    // a readable recording.
    const auto [names, folders] = plan(read);
    UnattendedSaveReport report;
    const Status saved = saveInFirstFreePlace(folders, names, read.recording, report);
    recovery.passedOver = report.passedOver;
    // On failure the journal is kept, so a later recovery can try again.
    if (!saved) {
        recovery.outcome = JournalRecovery::Outcome::NotSaved;
        recovery.reason = named + " was kept. " + saved.reason();
        return recovery;
    }
    recovery.outcome = JournalRecovery::Outcome::Recovered;
    recovery.savedAs = report.savedAs;
    // Only now: both files are written and flushed.
    if (const Status removed = claim.remove(); !removed) {
        recovery.reason = removed.reason();
    }
    return recovery;
}

} // namespace

// Re-encodes the recording and compares it byte for byte: both the destination data file and its
// export must match. An unread journal, or one with no destination, is never counted as saved
// whole.
bool savedWhole(const JournalReadResult& read) {
    if (!read.ok() || read.destination.empty()) {
        return false;
    }
    const RecordingFileBytes bytes(read.recording);
    return holdsBytes(read.destination, bytes.data) &&
           holdsBytes(exportPathFor(read.destination), bytes.textExport);
}

JournalRecovery recoverJournal(const fs::path& journal, const std::vector<fs::path>& folders,
                               const fs::path& fileName) {
    // The lambda captures fileName and folders by reference; recover calls it before returning, so
    // both are still alive.
    return recover(journal, [&](const JournalReadResult& read) {
        return std::pair(namesFor(read, fileName), foldersFor(read, fileName, folders));
    });
}

JournalRecovery recoverJournal(const fs::path& journal, const std::vector<fs::path>& folders,
                               const CandidateNames& names) {
    // The same names and folders are used whatever the journal holds or names as its destination.
    return recover(journal, [&](const JournalReadResult&) { return std::pair(names, folders); });
}

} // namespace quelm
