#include "core/app/document_journal.h"

#include <system_error>

namespace quelm {

namespace {

namespace fs = std::filesystem;

fs::path firstOf(const std::vector<fs::path>& places) {
    return places.empty() ? fs::path() : places.front();
}

} // namespace

DocumentJournal::DocumentJournal(std::vector<fs::path> places)
    : places_(std::move(places)), journal_(firstOf(places_)) {}

Status DocumentJournal::follow(const LiveSampleStore& store, const DisplayUnitState& units,
                               const YScale& yScale) {
    // Another recording took the store: the restored one was not saved, so its source
    // is left for the next start, held until this program ends.
    if (restoredSource_ && store.startTime != restoredStart_) {
        unsavedSources_.push_back(std::move(restoredSource_));
    }
    return followInFirstTakingPlace(store, units, yScale);
}

Status DocumentJournal::followInFirstTakingPlace(const LiveSampleStore& store,
                                                 const DisplayUnitState& units,
                                                 const YScale& yScale) {
    if (places_.empty()) {
        return Status::failure("There is no folder for the recording journal.");
    }
    while (true) {
        if (journal_.path().empty()) {
            // A settings folder not made yet is no reason to go elsewhere.
            std::error_code ignored;
            fs::create_directories(journal_.folder(), ignored);
        }
        const Status followed = journal_.follow(store, units, yScale);
        // Only a journal that could not be started moves on: one that was started keeps
        // its samples, and the next call appends what this one could not.
        if (followed || !journal_.path().empty() || place_ + 1 >= places_.size()) {
            return followed;
        }
        journal_ = LiveJournal(places_[++place_]);
    }
}

Status DocumentJournal::adoptRestored(const LiveSampleStore& store, const DisplayUnitState& units,
                                      const YScale& yScale, std::unique_ptr<JournalClaim> source) {
    restoredSource_ = std::move(source);
    restoredStart_ = store.startTime;
    const Status followed = followInFirstTakingPlace(store, units, yScale);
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
