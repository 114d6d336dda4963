#pragma once
// One recording as Save writes it, whoever holds it: the live store with the
// display units and Y scale of the moment, or a record read from a data file.

#include "core/common/channels.h"
#include "core/common/logger_record.h"
#include "core/meter/meter_reading.h"

#include <cstdint>
#include <vector>

namespace quelm {

// The Y axis a recording is saved with, as values (not list positions).
struct SavedYScale {
    std::int32_t yGain = 0;
    std::int32_t yOffset = 0;

    bool operator==(const SavedYScale&) const = default;
};

struct SavedRecording {
    // Per sample, AirT, IRT, AirV, CFM, CMM as stored: Celsius, m/s, CFM, CMM.
    std::vector<ChannelValues> samples;
    // Time of sample 0, whole seconds since 1970.
    std::int64_t startTime = 0;
    // Whole seconds between two samples.
    std::int32_t sampleRate = 0;
    DisplayUnitState units;
    SavedYScale yScale;
};

// A record read from a data file. Its start is its stored local calendar
// fields; fields that name no moment give 0.
SavedRecording recordingFromRecord(const LoggerRecord& record);

} // namespace quelm
