/*
 * Brings one journal writer up to date with the store's committed samples, one recording at a
 * time. follow() opens a journal at a recording's first commit and parks the open one in earlier_
 * when the store's recording identity changes. discard() and handOver() forget the followed
 * recording, so the next follow() starts a fresh journal.
 */
#include "core/realtime/live_journal.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quelm {

Status LiveJournal::follow(const LiveSampleStore& store, const DisplayUnitState& units,
                           const YScale& yScale) {
    // Clamped to 0..kMostRecordedSamples, so an out-of-range store count is never journaled.
    const int count = std::clamp(store.sampleCount(), 0, kMostRecordedSamples);
    if (count == 0) {
        return Status::success();
    }
    if (writer_.isOpen() && followed_ != store.recordingId()) {
        // Not discarded, so not saved: kept for recovery, and still held while this
        // program runs, so no other program recovers it meanwhile.
        earlier_.push_back(std::move(writer_));
        writer_ = JournalWriter{};
    }
    if (!writer_.isOpen()) {
        // followed_ is set only after the file exists, so a failed creation leaves nothing
        // followed and the next call tries again.
        if (const Status created = writer_.createIn(folder_, store.startTime(), destination_);
            !created) {
            return created;
        }
        followed_ = store.recordingId();
    }
    // Resumes where the writer stopped: with 3 samples written and a count of 5, only samples 3
    // and 4 are appended.
    const int from = writer_.samplesWritten();
    if (from >= count) {
        return Status::success();
    }
    std::vector<ChannelValues> fresh;
    fresh.reserve(static_cast<std::size_t>(count - from));
    for (int i = from; i < count; ++i) {
        fresh.push_back(store.sampleAt(i));
    }
    const JournalDescription description{
        .startTime = store.startTime(),
        .sampleRate = static_cast<std::int32_t>(store.samplePeriod().count()),
        .units = units,
        .yAxis = {yScale.yGain, yScale.yOffset},
    };
    return writer_.append(description, fresh);
}

Status LiveJournal::discard() {
    followed_.reset();
    return writer_.discard();
}

JournalWriter LiveJournal::handOver() {
    followed_.reset();
    return std::exchange(writer_, JournalWriter{});
}

} // namespace quelm
