#pragma once
// Local dates and times typed as the CSV and JSON exports write a sample's time:
// "2026-12-06T15:45:18" (kIsoDateTimeFormat).

#include "core/common/local_time.h"
#include "core/common/status.h"

#include <string_view>

namespace quelm {

// The moment of a local date and time in ISO 8601, exactly YYYY-MM-DDTHH:MM:SS. A failure
// says what is wrong with the text ("is no date and time"), for a message that names where
// it came from. A time a clock change repeats is taken as the system takes it; one a clock
// change skips is refused.
Result<CalendarTime> momentOfIsoLocalTime(std::string_view text);

} // namespace quelm
