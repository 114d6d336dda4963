#pragma once
// A live journal (live_journal.h) in the first of several folders that takes it, so that a
// full disk never leaves a recording without one: when no journal can be started in a
// folder, or the one there stops taking samples, the whole recording is journaled afresh in
// the next folder, and the one before is removed as soon as the new one holds it all. Each
// new recording starts again from the first folder. `quelm-cli record` keeps its journal so:
// beside its FILE, then in the places its saves fall back to.

#include "core/realtime/live_journal.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace quelm {

class FallbackJournal final : public JournalKeeper {
public:
    // `places` in the order they are tried.
    explicit FallbackJournal(std::vector<std::filesystem::path> places);

    // As LiveJournal::follow, moving on through the places as above. The failure, when no
    // place takes the samples, is the first place's.
    Status follow(const LiveSampleStore& store, const DisplayUnitState& units,
                  const YScale& yScale) override;
    Status discard() override;

    // As LiveJournal's.
    void setDestination(std::filesystem::path dataFile);
    JournalWriter handOver() override;
    std::vector<std::string> takeMoves() override { return std::exchange(moves_, {}); }

    const std::vector<std::filesystem::path>& places() const { return places_; }
    // The journal being written; empty when there is none.
    const std::filesystem::path& path() const override { return journal_.path(); }

private:
    // Makes `journal` the one written, in `places_[place]`.
    void moveTo(std::size_t place, LiveJournal journal);

    std::vector<std::filesystem::path> places_;
    std::size_t place_ = 0;
    std::filesystem::path destination_;
    LiveJournal journal_;
    // The journals of the places left, with what they still hold locked.
    std::vector<LiveJournal> retired_;
    std::vector<std::string> moves_;
};

} // namespace quelm
