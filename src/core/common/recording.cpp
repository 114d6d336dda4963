/*
 * Checks recording starts and sample rates read from files and journals, and builds RecordingStart
 * values. startCalendarProblem judges the fields alone against the calendar and the year range.
 * startPartsProblem also asks the system to turn the fields into seconds. startSecondsProblem
 * judges a seconds count by its local year. Each problem comes back as a phrase naming the
 * offending value; nothing means the value is fit.
 */
#include "core/common/recording.h"

#include <cstdio>

namespace quelm {

namespace {

constexpr std::int32_t kMonthsPerYear = 12;
// February is listed as 28; daysInMonth adds the leap day.
constexpr std::int32_t kDaysPerMonth[kMonthsPerYear] = {31, 28, 31, 30, 31, 30,
                                                        31, 31, 30, 31, 30, 31};
constexpr std::int32_t kFebruary = 2;
constexpr std::int32_t kLastHour = 23;
constexpr std::int32_t kLastMinute = 59;
constexpr std::int32_t kLastSecond = 60; // a leap second, as the system may tell one

bool isLeapYear(std::int32_t year) {
    // By this rule 2000 and 2024 are leap years, while 1900 and 2100 are not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::int32_t daysInMonth(std::int32_t year, std::int32_t month) {
    // The month must already be 1 to 12, because it indexes the table.
    return kDaysPerMonth[month - 1] + (month == kFebruary && isLeapYear(year) ? 1 : 0);
}

bool within(std::int32_t value, std::int32_t lowest, std::int32_t highest) {
    return value >= lowest && value <= highest;
}

// The fields as a file holds them, whatever they are: "2026-13-32 10:00:00".
std::string fieldsText(const StartTimeParts& p) {
    // Room for six int32 fields, including negative ten-digit ones.
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second);
    return text;
}

// The clock's zero is still 31 December 1969 west of Greenwich.
constexpr std::int32_t kYearOfTheClocksZero = 1969;

std::string yearsText() {
    return "from 1970 to " + std::to_string(kLastStartYear);
}

} // namespace

RecordingStart recordingStartAt(CalendarTime seconds) {
    return {localTimeParts(seconds), seconds};
}

RecordingStart recordingStartOfParts(const StartTimeParts& parts) {
    // mktime normalises the fields, so 2026-01-32 is dated as 1 February; only fields it cannot
    // turn into a moment get 0.
    return {parts, secondsFromLocalTimeParts(parts).value_or(0)};
}

CalendarTime sampleTime(const Recording& recording, std::size_t k) {
    return sampleTime(recording.start.seconds, SamplePeriod{recording.sampleRate},
                      static_cast<std::int64_t>(k));
}

std::optional<std::string> startCalendarProblem(const StartTimeParts& parts) {
    // && stops at a bad month, so daysInMonth never indexes outside the table.
    const bool calendar = within(parts.month, 1, kMonthsPerYear) &&
                          within(parts.day, 1, daysInMonth(parts.year, parts.month)) &&
                          within(parts.hour, 0, kLastHour) &&
                          within(parts.minute, 0, kLastMinute) &&
                          within(parts.second, 0, kLastSecond);
    if (!calendar) {
        return "the start " + fieldsText(parts) + " is no date and time";
    }
    // Starts at 1969 so that a local time just before the clock's zero still passes this check.
    if (!within(parts.year, kYearOfTheClocksZero, kLastStartYear)) {
        return "the start " + fieldsText(parts) + " is no moment " + yearsText();
    }
    return std::nullopt;
}

std::optional<std::string> startPartsProblem(const StartTimeParts& parts) {
    if (auto wrong = startCalendarProblem(parts)) {
        return wrong;
    }
    // Far years were refused before the system is asked; it may not tell them.
    const std::optional<CalendarTime> seconds = secondsFromLocalTimeParts(parts);
    // Negative seconds are refused. In a zone five hours west of Greenwich, 1969-12-31 18:59:59 is
    // -1 and is refused, while 19:00:00 is 0 and passes.
    if (!seconds || *seconds < 0) {
        return "the start " + fieldsText(parts) + " is no moment " + yearsText();
    }
    return std::nullopt;
}

std::optional<std::string> startSecondsProblem(CalendarTime seconds) {
    const StartTimeParts parts = localTimeParts(seconds);
    // If the local conversion fails, the parts are all zero, and year 0 is refused as outside the
    // range.
    if (seconds < 0 || !within(parts.year, kYearOfTheClocksZero, kLastStartYear)) {
        return "the start, " + std::to_string(seconds) + " seconds since 1970, is no moment " +
               yearsText();
    }
    return std::nullopt;
}

std::optional<std::string> sampleRateProblem(std::int32_t seconds) {
    // For example, 0 and 2147484 are refused.
    if (!within(seconds, kShortestSampleRate, kLongestSampleRate)) {
        return "the sample rate of " + std::to_string(seconds) + " seconds is not from " +
               std::to_string(kShortestSampleRate) + " to " + std::to_string(kLongestSampleRate);
    }
    return std::nullopt;
}

} // namespace quelm
