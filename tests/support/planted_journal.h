#pragma once
// Journals as an interrupted program leaves them, for tests of recovery: written through
// the journal's own writer, then let go with the file kept.

#include "core/files/recording_journal.h"
#include "core/files/saved_recording.h"

#include <filesystem>

namespace quelm::test {

// A recording whose every sample and field differs from the defaults.
inline SavedRecording journaledRecording(int samples, std::int64_t startTime) {
    SavedRecording recording;
    recording.startTime = startTime;
    recording.sampleRate = 2;
    recording.units = {.tempInF = 1,
                       .tempUnitText = "F",
                       .velocityUnitIndex = 1,
                       .velocityUnitText = "ft/min",
                       .velocityFactor = 196.87f};
    recording.yScale = {50, -2};
    for (int i = 0; i < samples; ++i) {
        const float f = static_cast<float>(i);
        recording.samples.push_back({20.5f + f, 30.25f - f, 1.5f + f / 8, 100.0f + f, 2.75f});
    }
    return recording;
}

// The journal of `recording` in `folder`, its writer gone; empty when it could not be made.
inline std::filesystem::path plantJournal(const std::filesystem::path& folder,
                                          const SavedRecording& recording) {
    JournalWriter writer;
    const JournalDescription description{recording.startTime, recording.sampleRate, recording.units,
                                         recording.yScale};
    if (!writer.createIn(folder, recording.startTime) ||
        !writer.append(description, recording.samples)) {
        return {};
    }
    std::filesystem::path path = writer.path();
    writer.close();
    return path;
}

} // namespace quelm::test
