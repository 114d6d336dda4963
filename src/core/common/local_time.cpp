/*
 * Converts between seconds since the epoch and local calendar fields through the C library.
 * toLocal is the single way this code gets local fields. An unrepresentable moment comes back as
 * all-zero parts, an empty string or nothing.
 */
#include "core/common/local_time.h"

#include <ctime>
#include <limits>

namespace quelm {

namespace {

// tm_year counts from 1900, so 2026 is held as 126.
constexpr std::int32_t kTmYearBase = 1900;

// Both variants fill the caller's tm rather than a buffer shared between calls.
bool toLocal(std::int64_t secondsSinceEpoch, std::tm& local) {
    const auto moment = static_cast<std::time_t>(secondsSinceEpoch);
#ifdef _WIN32
    return localtime_s(&local, &moment) == 0;
#else
    return localtime_r(&moment, &local) != nullptr;
#endif
}

// All zero when the year does not fit the 32 bits it is stored in.
StartTimeParts partsOf(const std::tm& local) {
    // Widened to 64 bits before adding 1900, so a tm_year near the int maximum cannot overflow.
    const std::int64_t year = std::int64_t{local.tm_year} + kTmYearBase;
    if (year > std::numeric_limits<std::int32_t>::max()) {
        return {};
    }
    return {static_cast<std::int32_t>(year),
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec};
}

} // namespace

StartTimeParts localTimeParts(std::int64_t secondsSinceEpoch) {
    std::tm local{};
    if (!toLocal(secondsSinceEpoch, local)) {
        return {};
    }
    return partsOf(local);
}

std::optional<std::int64_t> secondsFromLocalTimeParts(const StartTimeParts& parts) {
    // Fields come from files: keep year - 1900 and month - 1 inside an int.
    if (parts.year < std::numeric_limits<int>::min() + kTmYearBase ||
        parts.month == std::numeric_limits<std::int32_t>::min()) {
        return std::nullopt;
    }
    std::tm local{};
    local.tm_year = parts.year - kTmYearBase;
    local.tm_mon = parts.month - 1;
    local.tm_mday = parts.day;
    local.tm_hour = parts.hour;
    local.tm_min = parts.minute;
    local.tm_sec = parts.second;
    // -1 lets mktime decide daylight saving from the fields themselves.
    local.tm_isdst = -1;
    // mktime also normalises local in place, so month 13 becomes January of the next year.
    const std::time_t moment = std::mktime(&local);
    if (moment == static_cast<std::time_t>(-1)) {
        // -1 is also one second before 1970; mktime normalised the fields it took.
        std::tm check{};
        // -1 is accepted only if the normalised fields equal the local fields of second -1.
        if (!toLocal(-1, check) || !(partsOf(check) == partsOf(local))) {
            return std::nullopt;
        }
    }
    return static_cast<std::int64_t>(moment);
}

std::string formatLocalTime(std::int64_t secondsSinceEpoch, const char* format) {
    std::tm local{};
    if (!toLocal(secondsSinceEpoch, local)) {
        return {};
    }
    char buffer[64];
    // strftime gives 0 when the text does not fit in 64 bytes, which yields an empty string.
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, length);
}

} // namespace quelm
