#include "core/realtime/fallback_journal.h"

#include "core/common/file_error_text.h"

#include <system_error>
#include <utility>

namespace quelm {

namespace fs = std::filesystem;

FallbackJournal::FallbackJournal(std::vector<fs::path> places)
    : places_(std::move(places)), journal_(places_.empty() ? fs::path() : places_.front()) {}

void FallbackJournal::moveTo(std::size_t place, LiveJournal journal) {
    // Journals of earlier recordings it still holds stay held until the program ends.
    retired_.push_back(std::exchange(journal_, std::move(journal)));
    place_ = place;
}

Status FallbackJournal::follow(const LiveSampleStore& store, const DisplayUnitState& units,
                               const YScale& yScale) {
    if (places_.empty()) {
        return Status::failure("There is no folder for the recording journal.");
    }
    if (journal_.path().empty()) {
        // A new recording tries the first place again: its disk may have room by now.
        if (place_ != 0) {
            LiveJournal first(places_.front());
            first.setDestination(destination_);
            moveTo(0, std::move(first));
        }
        // A folder not made yet (the settings folder at the first start) is no reason to
        // go elsewhere.
        std::error_code ignored;
        fs::create_directories(places_[place_], ignored);
    }
    const Status followed = journal_.follow(store, units, yScale);
    if (followed) {
        return followed;
    }
    for (std::size_t next = place_ + 1; next < places_.size(); ++next) {
        LiveJournal candidate(places_[next]);
        candidate.setDestination(destination_);
        std::error_code ignored; // a folder that cannot be made fails the journal below
        fs::create_directories(places_[next], ignored);
        if (!candidate.follow(store, units, yScale)) {
            continue;
        }
        moves_.push_back(followed.reason() + " The recording journal goes on in \"" +
                         pathText(candidate.path()) + "\".");
        // The new journal holds every sample the old one did, and more.
        if (const Status removed = journal_.discard(); !removed) {
            moves_.push_back(removed.reason());
        }
        moveTo(next, std::move(candidate));
        return Status::success();
    }
    return followed;
}

Status FallbackJournal::discard() {
    return journal_.discard();
}

void FallbackJournal::setDestination(fs::path dataFile) {
    destination_ = std::move(dataFile);
    journal_.setDestination(destination_);
}

JournalWriter FallbackJournal::handOver() {
    return journal_.handOver();
}

} // namespace quelm
