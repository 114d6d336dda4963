/*
 * Discards the journal after a successful save; otherwise reports the journal's path when it is
 * open, then closes it.
 */
#include "core/session/recording_release.h"

namespace quelm {

ReleaseOutcome RecordingRelease::finish(SavedRecordingFile saved) {
    ReleaseOutcome outcome;
    outcome.saved = std::move(saved);
    if (outcome.saved.status) {
        outcome.journalRemoved = journal_.discard();
        return outcome;
    }
    if (journal_.isOpen()) {
        outcome.keptIn = journal_.path();
    }
    journal_.close();
    return outcome;
}

} // namespace quelm
