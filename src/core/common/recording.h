#pragma once
// One recording, wherever it comes from (the live store, a data file, a journal)
// and whatever takes it (the data file and its export, the "Graph" window, the
// Test Report): the samples with the display units, start, rate and Y axis they
// were recorded with.

#include "core/common/channels.h"
#include "core/common/display_units.h"
#include "core/common/local_time.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quelm {

// When sample 0 was taken. The data file stores local calendar fields and
// everything else reckons in seconds; both are kept, so a recording read from
// a file is written back with the very fields it had.
struct RecordingStart {
    StartTimeParts parts;
    // Whole seconds since 1970; 0 when the parts name no moment.
    CalendarTime seconds = 0;

    bool operator==(const RecordingStart&) const = default;
};

// The start at a moment, with its local calendar fields.
RecordingStart recordingStartAt(CalendarTime seconds);
// The start a data file stores as local calendar fields; fields that name no
// moment (only a damaged file has them) date it at 0.
RecordingStart recordingStartOfParts(const StartTimeParts& parts);

// The Y axis a recording carries, as values (not list positions).
struct YAxis {
    std::int32_t yGain = 0;
    std::int32_t yOffset = 0;

    bool operator==(const YAxis&) const = default;
};

struct Recording {
    // Per sample, AirT, IRT, AirV, CFM, CMM as stored: Celsius, m/s, CFM, CMM.
    std::vector<ChannelValues> samples;
    // How the meter showed the values while they were recorded.
    DisplayUnitState units;
    RecordingStart start;
    // Whole seconds between two samples.
    std::int32_t sampleRate = 0;
    YAxis yAxis;

    int sampleCount() const { return static_cast<int>(samples.size()); }
};

// When sample k (0-based) was taken: the start plus k times the sample rate.
CalendarTime sampleTime(const Recording& recording, std::size_t k);

} // namespace quelm
