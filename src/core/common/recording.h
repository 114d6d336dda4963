#pragma once
// One recording, wherever it comes from (the live store, a data file, a journal)
// and whatever takes it (the data file and its export, the "Graph" window, the
// Test Report): the samples with the display units, start, rate and Y axis they
// were recorded with.

#include "core/common/channels.h"
#include "core/common/display_units.h"
#include "core/common/local_time.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quelm {

// The last year a recording may start in: the Windows C runtime tells local times only up
// to the end of 3000. None starts before the clock's zero, 1970-01-01 00:00:00 UTC.
inline constexpr std::int32_t kLastStartYear = 3000;
// Whole seconds between two samples, as Run and quelm-cli record take them: the period in
// milliseconds must fit the sample timer's 32-bit interval.
inline constexpr std::int32_t kShortestSampleRate = 1;
inline constexpr std::int32_t kLongestSampleRate = 2147483;

// The time between two samples; whole seconds, as files and journals store it.
using SamplePeriod = std::chrono::seconds;

// The most samples one recording holds: Run's recording stops there, and a journal claiming
// more is damaged.
inline constexpr int kMostRecordedSamples = 5000;
// Room for samples in the live store's arrays and the "Graph" window's tables, and so the
// most a data file may hold. More than a recording takes: the live store's staging slot,
// one past the newest sample, always lies inside.
inline constexpr int kMostStoredSamples = 6000;
static_assert(kMostRecordedSamples < kMostStoredSamples);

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

// When sample k (0-based) was taken: the start plus k periods. Every time the program shows
// or writes for a sample is this one.
constexpr CalendarTime sampleTime(CalendarTime start, SamplePeriod period, std::int64_t k) {
    return start + k * period.count();
}
CalendarTime sampleTime(const Recording& recording, std::size_t k);

// What makes a start and a sample rate read from a file (only a damaged or hostile one)
// unfit to date the samples by, as a phrase for a reason ("the start 2026-13-32 10:00:00 is
// no date and time"); nothing when they are fit. A start must be a real local date and
// time (month 1 to 12, a day of that month, hour 0 to 23, minute 0 to 59, second 0 to 60)
// that this system tells as a moment from the clock's zero to the end of kLastStartYear;
// a rate, whole seconds from kShortestSampleRate to kLongestSampleRate. Every reader of a
// recording refuses what these name, alike.
std::optional<std::string> startPartsProblem(const StartTimeParts& parts);
// Only whether the fields are a date and a time of day at all: for a recording without
// samples, whose start dates nothing. A store that never ran starts at the clock's zero,
// which west of Greenwich is a local time in 1969 that not every system turns back into a
// moment.
std::optional<std::string> startCalendarProblem(const StartTimeParts& parts);
// The same for a start in whole seconds since 1970, as the journal keeps it.
std::optional<std::string> startSecondsProblem(CalendarTime seconds);
std::optional<std::string> sampleRateProblem(std::int32_t seconds);

} // namespace quelm
