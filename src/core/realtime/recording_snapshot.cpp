/*
 * Copies the live store's committed samples, with the count clamped between 0 and the store's
 * array capacity, into a SavedRecording with the store's start time and the given display units
 * and Y gain and offset.
 */
#include "core/realtime/recording_snapshot.h"

#include <algorithm>

namespace quelm {

namespace {
constexpr int kMillisecondsPerSecond = 1000;
}

SavedRecording recordingFromStore(const LiveSampleStore& store, const DisplayUnitState& units,
                                  const YScale& yScale) {
    SavedRecording recording;
    const int count = std::clamp(store.sampleCount, 0, LiveSampleStore::kArrayCapacity);
    recording.samples.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        recording.samples.push_back(store.sampleAt(i));
    }
    recording.startTime = store.startTime;
    // The interval is kept in whole seconds and truncated: a 1500 ms period is saved as 1.
    recording.sampleRate = store.samplePeriodMs / kMillisecondsPerSecond;
    recording.units = units;
    recording.yScale = {yScale.yGain, yScale.yOffset};
    return recording;
}

} // namespace quelm
