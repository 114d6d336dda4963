#pragma once
// Local time is UTC for the test that creates this, whatever the environment says. A test
// that needs another zone names it in the form both POSIX and the Windows C runtime read:
// a name and the hours west of UTC, and a summer name for the US rules ("EST5EDT").

#include <cstdlib>
#include <ctime>

namespace quelm::test {

inline void useTimeZone(const char* zone) {
#ifdef _WIN32
    _putenv_s("TZ", zone);
    _tzset();
#else
    setenv("TZ", zone, 1);
    tzset();
#endif
}

inline void useUtcTimeZone() {
    useTimeZone("UTC");
}

} // namespace quelm::test
