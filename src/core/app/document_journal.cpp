#include "core/app/document_journal.h"

namespace quelm {

DocumentJournal::DocumentJournal(std::vector<std::filesystem::path> places)
    : journal_(std::move(places)) {}

Status DocumentJournal::follow(const LiveSampleStore& store, const DisplayUnitState& units,
                               const YScale& yScale) {
    // Another recording took the store: the restored one was not saved, so its source
    // is left for the next start, held until this program ends.
    if (restoredSource_ && store.recordingId() != restoredRecording_) {
        unsavedSources_.push_back(std::move(restoredSource_));
    }
    return journal_.follow(store, units, yScale);
}

Status DocumentJournal::adoptRestored(const LiveSampleStore& store, const DisplayUnitState& units,
                                      const YScale& yScale, std::unique_ptr<JournalClaim> source) {
    restoredSource_ = std::move(source);
    restoredRecording_ = store.recordingId();
    const Status followed = journal_.follow(store, units, yScale);
    if (!followed || !restoredSource_) {
        return followed;
    }
    const Status removed = restoredSource_->remove();
    restoredSource_.reset();
    return removed;
}

Status DocumentJournal::discard() {
    Status discarded = journal_.discard();
    if (restoredSource_) {
        const Status removed = restoredSource_->remove();
        restoredSource_.reset();
        if (discarded) {
            discarded = removed;
        }
    }
    return discarded;
}

} // namespace quelm
