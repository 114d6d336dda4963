/*
 * Finds journals left by recordings that were never saved, claims each one, and sorts the ones
 * worth asking about newest first. It also builds the texts the window shows around a restore. A
 * journal held elsewhere is skipped without a word, one that holds nothing or was saved whole is
 * removed, and one that cannot be claimed or read is kept with a problem text. Each found
 * recording carries its claim, so its journal stays claimed as long as that entry holds it.
 */
#include "core/app/start_recovery.h"

#include "core/common/file_error_text.h"
#include "core/common/local_time.h"
#include "core/formats/save_paths.h"
#include "core/storage/atomic_file.h"

#include <algorithm>

namespace quelm {

namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) {
    return "\"" + pathText(path) + "\"";
}

std::string samplesText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " sample" : " samples");
}

bool newerFirst(const FoundRecording& a, const FoundRecording& b) {
    // The later start comes first; for the same second, the journal path decides, so the order
    // stays fixed.
    if (a.recording.start.seconds != b.recording.start.seconds) {
        return a.recording.start.seconds > b.recording.start.seconds;
    }
    return a.journal > b.journal;
}

} // namespace

InterruptedRecordings findInterruptedRecordings(const std::vector<fs::path>& places) {
    InterruptedRecordings result;
    for (const fs::path& folder : places) {
        // What a save killed midway left there goes first.
        removeStaleTemporaryFiles(folder / "any", kAbandonedTemporaryAge);
        for (const fs::path& journal : interruptedJournals(folder)) {
            auto claim = std::make_unique<JournalClaim>();
            const Status claimed = claim->claim(journal);
            // A journal already in use elsewhere is passed over and produces no problem text.
            if (claimed.is(FailureKind::InUse)) {
                continue;
            }
            if (!claimed) {
                result.problems.push_back("The recording journal " + quoted(journal) +
                                          " is kept as it is. " + claimed.reason());
                continue;
            }
            // The journal is read only after the claim has succeeded.
            JournalReadResult read = claim->read();
            // Its program ended before the first sample, or after its file was saved whole:
            // nothing to ask about.
            if (read.holdsNothing() || savedWhole(read)) {
                // A failed removal is reported, but the scan goes on to the next journal.
                if (const Status removed = claim->remove(); !removed) {
                    result.problems.push_back(removed.reason());
                }
                continue;
            }
            // This check comes after the empty and saved-whole cases, so those journals are
            // removed before a read failure could keep them.
            if (!read.ok()) {
                result.problems.push_back("The recording journal " + quoted(journal) +
                                          " is kept as it is. " + read.reason());
                continue;
            }
            // The claim moves into the result, keeping the journal claimed.
            result.found.push_back({journal, std::move(claim), std::move(read.recording),
                                    std::move(read.dropped), std::move(read.destination)});
        }
    }
    // After sorting, the first entry is the newest, which the question and details describe; the
    // rest are the older ones.
    std::sort(result.found.begin(), result.found.end(), newerFirst);
    return result;
}

std::string recoveryQuestion(const FoundRecording& found) {
    const Recording& recording = found.recording;
    // The wording depends on whether quelm-cli record left the journal.
    const char* ended = found.leftByRecord() ? "quelm-cli record was stopped" : "Quelm was closed";
    // A count of 1 reads "1 sample"; 250 reads "250 samples".
    return std::string(ended) + " before a recording of " + samplesText(recording.samples.size()) +
           " from " + formatLocalTime(recording.start.seconds, kDateClockFormat) +
           " was saved. Restore it?";
}

std::string recoveryDetails(const FoundRecording& newest, int olderCount,
                            const fs::path& settingsFolder) {
    // A path on a line of its own, where it is not broken at a slash.
    std::string details = "Restore puts it back in the graph as Stop leaves a recording, to be "
                          "saved or printed. ";
    if (newest.leftByRecord()) {
        // A record-left journal names the file it was recording to; any other journal names the
        // settings folder, where the file is named after its start.
        details += "Save as file writes it and its export as the file quelm-cli record was "
                   "recording to, under the next free name when that one is taken:\n" +
                   pathText(newest.destination);
    } else {
        details += "Save as file writes it as a data file and its export, named after its "
                   "start, in the folder\n" +
                   pathText(settingsFolder);
    }
    if (olderCount > 0) {
        // One older recording gets a singular sentence; three give "3 older recordings that were
        // not saved ...".
        details += olderCount == 1
                       ? "\n\nAn older recording that was not saved is written there as a file."
                       : "\n\n" + std::to_string(olderCount) +
                             " older recordings that were not saved are written there as files.";
    }
    // A blank line comes first, then each dropped-sample text on a line of its own.
    if (!newest.dropped.empty()) {
        details += "\n";
        for (const std::string& lost : newest.dropped) {
            details += "\n" + lost;
        }
    }
    return details;
}

std::string recoveryOutcome(const JournalRecovery& recovery) {
    switch (recovery.outcome) {
    case JournalRecovery::Outcome::Recovered: {
        // The text names both the saved file and the export path derived from it.
        std::string text = "The recording of " +
                           samplesText(static_cast<std::size_t>(recovery.samples)) +
                           " was saved as " + quoted(recovery.savedAs) + " with its export " +
                           quoted(exportPathFor(recovery.savedAs)) + ".";
        // The passed-over reasons come first, then the recovery's own reason, each after a space.
        for (const std::string& reason : recovery.passedOver) {
            text += " " + reason;
        }
        if (!recovery.reason.empty()) {
            text += " " + recovery.reason;
        }
        return text;
    }
    case JournalRecovery::Outcome::AlreadySaved:
        return "The recording of " + quoted(recovery.journal) + " was saved as " +
               quoted(recovery.savedAs) + " already; its journal was removed.";
    case JournalRecovery::Outcome::Empty:
        // An empty journal's message is the recovery reason alone.
        return recovery.reason;
    case JournalRecovery::Outcome::InUse:
        return "The recording journal " + quoted(recovery.journal) +
               " was taken by another Quelm meanwhile.";
    case JournalRecovery::Outcome::Unreadable:
    // Unreadable and NotSaved fall through to return the reason alone.
    case JournalRecovery::Outcome::NotSaved:
        break;
    }
    return recovery.reason;
}

} // namespace quelm
