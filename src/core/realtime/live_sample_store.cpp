#include "core/realtime/live_sample_store.h"

#include <algorithm>

namespace quelm {

namespace {
constexpr int kMillisecondsPerSecond = 1000;
} // namespace

void LiveSampleStore::writeStaging(const ChannelValues& values) {
    if (sampleCount < 0 || sampleCount >= kArrayCapacity) {
        return; // the capacity stop keeps the slot inside; never write past the arrays
    }
    for (std::size_t c = 0; c < kChannelCount; ++c) {
        channels_[c][static_cast<std::size_t>(sampleCount)] = values[c];
    }
}

std::span<const float> LiveSampleStore::committed(Channel channel) const {
    const int count = std::clamp(sampleCount, 0, kArrayCapacity);
    return std::span<const float>(channels_[channel].data(), static_cast<std::size_t>(count));
}

ChannelValues LiveSampleStore::sampleAt(int index) const {
    ChannelValues values{};
    const auto i = static_cast<std::size_t>(std::clamp(index, 0, kArrayCapacity - 1));
    for (std::size_t c = 0; c < kChannelCount; ++c) {
        values[c] = channels_[c][i];
    }
    return values;
}

Recording LiveSampleStore::snapshot(const DisplayUnitState& units, const YScale& yScale) const {
    Recording recording;
    const int count = std::clamp(sampleCount, 0, kArrayCapacity);
    recording.samples.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        recording.samples.push_back(sampleAt(i));
    }
    recording.units = units;
    recording.start = recordingStartAt(startTime);
    recording.sampleRate = samplePeriodMs / kMillisecondsPerSecond;
    recording.yAxis = {yScale.yGain, yScale.yOffset};
    return recording;
}

} // namespace quelm
