/*
 * Converts a record read from a data file into the SavedRecording that Save writes, copying its
 * units and Y scale field by field.
 */
#include "core/files/saved_recording.h"

#include <algorithm>

namespace quelm {

SavedRecording recordingFromRecord(const LoggerRecord& record) {
    SavedRecording recording;
    // Clamping to 0..kMaxSamples keeps the copy inside the record's array: -3 gives no samples,
    // and kMaxSamples + 5 gives kMaxSamples.
    const int count = std::clamp(record.sampleCount, 0, LoggerRecord::kMaxSamples);
    recording.samples.assign(record.samples.begin(), record.samples.begin() + count);
    recording.startTime = secondsFromLocalTimeParts(record.startParts).value_or(0);
    recording.sampleRate = record.sampleRate;
    recording.units.tempInF = record.tempInF;
    recording.units.tempUnitText = record.tempUnitText;
    recording.units.velocityUnitIndex = record.velocityUnitIndex;
    recording.units.velocityUnitText = record.velocityUnitText;
    recording.units.velocityFactor = record.velocityFactor;
    recording.yScale.yGain = record.yGain;
    recording.yScale.yOffset = record.yOffset;
    return recording;
}

} // namespace quelm
