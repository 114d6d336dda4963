/*
 * Formats a calendar time in the local time zone with strftime, using the reentrant localtime
 * variant that each platform provides.
 */
#include "common/local_time.h"

#include <ctime>

namespace quelm {

std::string formatLocalTime(std::int64_t secondsSinceEpoch, const char* format) {
    const auto moment = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &moment) != 0) {
        return {};
    }
#else
    if (localtime_r(&moment, &local) == nullptr) {
        return {};
    }
#endif
    char buffer[64];
    // strftime returns 0 when the result does not fit in 64 bytes, so the string is then empty.
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, length);
}

} // namespace quelm
