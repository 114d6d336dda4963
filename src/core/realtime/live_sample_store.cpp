/*
 * Writes and reads the store's fixed channel arrays. writeStaging fills the slot at sampleCount_,
 * which becomes committed once the count moves past it. The readers clamp the count or index to
 * stay inside the arrays. startAfresh takes each new identity from one program-wide counter, and
 * snapshot copies the committed samples out with the units and Y axis given.
 */
#include "core/realtime/live_sample_store.h"

#include <algorithm>
#include <atomic>

namespace quelm {

namespace {
// Unique in the whole program, so that no two stores' recordings are ever taken for one.
std::atomic<RecordingId> lastRecordingId{0};
} // namespace

void LiveSampleStore::writeStaging(const ChannelValues& values) {
    if (sampleCount_ < 0 || sampleCount_ >= kMostStoredSamples) {
        return; // the capacity stop keeps the slot inside; never write past the arrays
    }
    for (std::size_t c = 0; c < kChannelCount; ++c) {
        channels_[c][static_cast<std::size_t>(sampleCount_)] = values[c];
    }
}

void LiveSampleStore::startAfresh(CalendarTime start) {
    startTime_ = start;
    sampleCount_ = 0;
    // The pre-increment makes the first recording 1, so 0, the identity of a store never started,
    // names no recording.
    recordingId_ = ++lastRecordingId;
}

std::span<const float> LiveSampleStore::committed(Channel channel) const {
    const int count = std::clamp(sampleCount_, 0, kMostStoredSamples);
    return std::span<const float>(channels_[channel].data(), static_cast<std::size_t>(count));
}

ChannelValues LiveSampleStore::sampleAt(int index) const {
    ChannelValues values{};
    // An out-of-range index reads the first or last slot instead of past the arrays.
    const auto i = static_cast<std::size_t>(std::clamp(index, 0, kMostStoredSamples - 1));
    for (std::size_t c = 0; c < kChannelCount; ++c) {
        values[c] = channels_[c][i];
    }
    return values;
}

Recording LiveSampleStore::snapshot(const DisplayUnitState& units, const YScale& yScale) const {
    Recording recording;
    const int count = std::clamp(sampleCount_, 0, kMostStoredSamples);
    recording.samples.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        recording.samples.push_back(sampleAt(i));
    }
    recording.units = units;
    recording.start = recordingStartAt(startTime_);
    recording.sampleRate = static_cast<std::int32_t>(samplePeriod_.count());
    recording.yAxis = {yScale.yGain, yScale.yOffset};
    return recording;
}

} // namespace quelm
