/*
 * Turns text such as 2026-12-06T15:45:18 into a calendar time in three checks. First its shape
 * against kPattern, then its digits as a real date and time of day, then that the local clock maps
 * the moment back to the same parts. Each failure quotes the text.
 */
#include "core/common/iso_local_time.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace quelm {

namespace {

// "YYYY-MM-DDTHH:MM:SS": the separators at their places, digits everywhere else.
constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:dd";
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
constexpr int kLastSecond = 59;

bool matchesPattern(std::string_view text) {
    if (text.size() != kPattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool fits = kPattern[i] == 'd' ? c >= '0' && c <= '9' : c == kPattern[i];
        if (!fits) {
            return false;
        }
    }
    return true;
}

std::int32_t digitsAt(std::string_view text, std::size_t from, std::size_t count) {
    std::int32_t value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool isCalendarDate(const StartTimeParts& p) {
    using namespace std::chrono;
    const year_month_day date{year{p.year}, month{static_cast<unsigned>(p.month)},
                              day{static_cast<unsigned>(p.day)}};
    // Only upper bounds are needed, since fields built from digits cannot be negative. date.ok()
    // rejects month 0 or 13 and days such as 2026-02-30.
    return date.ok() && p.hour <= kLastHour && p.minute <= kLastMinute && p.second <= kLastSecond;
}

} // namespace

Result<CalendarTime> momentOfIsoLocalTime(std::string_view text) {
    const std::string quoted = "\"" + std::string(text) + "\"";
    if (!matchesPattern(text)) {
        return Status::failure(quoted + " is not a local date and time such as " +
                               "2026-12-06T15:45:18");
    }
    // The offsets follow kPattern: a four-digit year at 0, then two-digit fields at 5, 8, 11, 14
    // and 17.
    const StartTimeParts parts{digitsAt(text, 0, 4),  digitsAt(text, 5, 2),  digitsAt(text, 8, 2),
                               digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2)};
    if (!isCalendarDate(parts)) {
        return Status::failure(quoted + " is no date and time");
    }
    const std::optional<CalendarTime> moment = secondsFromLocalTimeParts(parts);
    // A time a clock change skips comes back as another one.
    if (!moment || !(localTimeParts(*moment) == parts)) {
        return Status::failure(quoted + " is no moment of the local time here");
    }
    return *moment;
}

} // namespace quelm
