/*
 * Recovers one journal in four steps: claim it so a journal still held by its writer is left
 * alone, read it, save it through saveInFirstFreePlace, and remove it only after a successful
 * save. Each early exit leaves the journal in place and sets the outcome, and a reason for the
 * failures.
 */
#include "core/files/journal_recovery.h"

#include "core/common/file_error_text.h"
#include "core/files/save_paths.h"

namespace quelm {

JournalRecovery recoverJournal(const std::filesystem::path& journal,
                               const std::vector<std::filesystem::path>& folders,
                               const std::filesystem::path& fileName) {
    JournalRecovery recovery;
    recovery.journal = journal;
    // Every reason the user reads starts with the quoted journal path.
    const std::string named = "The journal \"" + pathText(journal) + "\"";

    JournalClaim claim;
    const Result<JournalClaim::Outcome> claimed = claim.claim(journal);
    if (!claimed) {
        recovery.outcome = JournalRecovery::Outcome::Unreadable;
        recovery.reason = named + " was not recovered. " + claimed.reason();
        return recovery;
    }
    // A journal whose lock another process holds is not read, and reason stays empty.
    if (claimed.value() == JournalClaim::Outcome::InUse) {
        recovery.outcome = JournalRecovery::Outcome::InUse;
        return recovery;
    }

    const JournalReadResult read = claim.read();
    if (!read.ok()) {
        recovery.outcome = JournalRecovery::Outcome::Unreadable;
        recovery.reason = named + " was not recovered. " + read.reason();
        return recovery;
    }
    recovery.samples = static_cast<int>(read.recording.samples.size());
    recovery.dropped = read.dropped;

    const std::filesystem::path name =
        fileName.empty() ? recoveredFileName(read.recording) : withDefaultExtension(fileName);
    UnattendedSaveReport report;
    const Status saved = saveInFirstFreePlace(folders, name, read.recording, report);
    // Copied even on failure, so the caller can show every folder that was tried.
    recovery.passedOver = report.passedOver;
    if (!saved) {
        recovery.outcome = JournalRecovery::Outcome::NotSaved;
        recovery.reason = named + " was kept. " + saved.reason();
        return recovery;
    }
    recovery.outcome = JournalRecovery::Outcome::Recovered;
    recovery.savedAs = report.savedAs;
    // Only now: both files are written and flushed.
    if (const Status removed = claim.remove(); !removed) {
        // A failed removal does not undo the save: outcome stays Recovered and only reason reports
        // it.
        recovery.reason = removed.reason();
    }
    return recovery;
}

} // namespace quelm
