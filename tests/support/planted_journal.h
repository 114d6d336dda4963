#pragma once
// Journals as an interrupted program leaves them, for tests of recovery: written through
// the journal's own writer, then let go with the file kept.

#include "core/common/recording.h"
#include "core/formats/recording_journal.h"

#include <filesystem>

namespace quelm::test {

// A recording whose every sample and field differs from the defaults.
inline Recording journaledRecording(int samples, std::int64_t startTime) {
    Recording recording;
    recording.start = recordingStartAt(startTime);
    recording.sampleRate = 2;
    recording.units = {.tempInF = 1,
                       .tempUnitText = "F",
                       .velocityUnitIndex = 1,
                       .velocityUnitText = "ft/min",
                       .velocityFactor = 196.87f};
    recording.yAxis = {50, -2};
    for (int i = 0; i < samples; ++i) {
        const float f = static_cast<float>(i);
        recording.samples.push_back({20.5f + f, 30.25f - f, 1.5f + f / 8, 100.0f + f, 2.75f});
    }
    return recording;
}

// The journal of `recording` in `folder`, its writer gone; empty when it could not be made.
inline std::filesystem::path plantJournal(const std::filesystem::path& folder,
                                          const Recording& recording) {
    JournalWriter writer;
    const JournalDescription description{recording.start.seconds, recording.sampleRate,
                                         recording.units, recording.yAxis};
    if (!writer.createIn(folder, recording.start.seconds) ||
        !writer.append(description, recording.samples)) {
        return {};
    }
    std::filesystem::path path = writer.path();
    writer.close();
    return path;
}

} // namespace quelm::test
