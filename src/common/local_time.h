#pragma once
// Calendar time (whole seconds since the epoch) shown in local time.

#include <cstdint>
#include <string>

namespace quelm {

// Calendar time in whole seconds since the epoch.
using CalendarTime = std::int64_t;

// The three ways the program shows a moment.
inline constexpr const char* kClockFormat = "%H:%M:%S";
inline constexpr const char* kDateClockFormat = "%d/%m/%y %H:%M:%S";
inline constexpr const char* kDateMinuteFormat = "%Y-%m-%d  %H:%M";

// strftime of the moment in the local time zone; empty when the moment cannot be
// represented.
std::string formatLocalTime(std::int64_t secondsSinceEpoch, const char* format);

} // namespace quelm
