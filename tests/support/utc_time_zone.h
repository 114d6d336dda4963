#pragma once
// Local time is UTC for the test that creates this, whatever the environment says.

#include <cstdlib>
#include <ctime>

namespace quelm::test {

inline void useUtcTimeZone() {
#ifdef _WIN32
    _putenv_s("TZ", "UTC");
    _tzset();
#else
    setenv("TZ", "UTC", 1);
    tzset();
#endif
}

} // namespace quelm::test
