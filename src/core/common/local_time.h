#pragma once
// Calendar time (whole seconds since the epoch) shown in local time.

#include <cstdint>
#include <optional>
#include <string>

namespace quelm {

// Calendar time in whole seconds since the epoch.
using CalendarTime = std::int64_t;

// The ways the program shows a moment.
inline constexpr const char* kClockFormat = "%H:%M:%S";
inline constexpr const char* kDateClockFormat = "%d/%m/%y %H:%M:%S";
inline constexpr const char* kDateMinuteFormat = "%Y-%m-%d  %H:%M";
// ISO 8601 local date and time, as spreadsheets and scripts read it: 2026-12-13T08:10:38.
inline constexpr const char* kIsoDateTimeFormat = "%Y-%m-%dT%H:%M:%S";

// A moment as local calendar fields, as the data file stores a start time.
struct StartTimeParts {
    std::int32_t year = 0;  // full year, e.g. 2026
    std::int32_t month = 0; // 1 to 12
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;

    bool operator==(const StartTimeParts&) const = default;
};

// The local calendar fields of a moment; all zero when it cannot be represented.
StartTimeParts localTimeParts(std::int64_t secondsSinceEpoch);
// The moment of local calendar fields, daylight saving decided by the system;
// nothing when the fields name no representable moment.
std::optional<std::int64_t> secondsFromLocalTimeParts(const StartTimeParts& parts);

// strftime of the moment in the local time zone; empty when the moment cannot be
// represented.
std::string formatLocalTime(std::int64_t secondsSinceEpoch, const char* format);

} // namespace quelm
