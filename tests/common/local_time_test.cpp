#include "core/common/local_time.h"

#include "support/utc_time_zone.h"

#include <gtest/gtest.h>

#include <climits>

namespace quelm::test {
namespace {

TEST(LocalTimeParts, CalendarFieldsAndBackInUtc) {
    useUtcTimeZone();
    struct Case {
        std::int64_t seconds;
        StartTimeParts parts;
    };
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
#ifndef _WIN32 // before the Windows C runtime's range: see BeyondTheWindowsRuntimesRange
        {-1, {1969, 12, 31, 23, 59, 59}},
#endif
        {1796571910, {2026, 12, 6, 15, 45, 10}},
        {951782400, {2000, 2, 29, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localTimeParts(c.seconds), c.parts) << c.seconds;
        EXPECT_EQ(secondsFromLocalTimeParts(c.parts), c.seconds) << c.seconds;
    }
}

TEST(LocalTimeParts, FieldsFromAFileThatNameNoMomentGiveNothing) {
    useUtcTimeZone();
    EXPECT_EQ(secondsFromLocalTimeParts({INT_MIN, 1, 1, 0, 0, 0}), std::nullopt);
    EXPECT_EQ(secondsFromLocalTimeParts({2026, INT_MIN, 1, 0, 0, 0}), std::nullopt);
#ifndef _WIN32 // past the Windows C runtime's range: see BeyondTheWindowsRuntimesRange
    // The month after the largest stored year: its full year no longer fits 32 bits.
    const auto farAhead = secondsFromLocalTimeParts({INT_MAX, 13, 1, 0, 0, 0});
    ASSERT_TRUE(farAhead.has_value());
    EXPECT_EQ(localTimeParts(*farAhead), StartTimeParts{});
#endif
    // Fields past their range roll over, as the system's calendar does.
    EXPECT_EQ(secondsFromLocalTimeParts({2026, 12, 6, 15, 45, 70}), 1796571970);
}

// A zone with summer time, in the form both systems read: New York's, five hours west of
// UTC in winter and four in summer.
TEST(LocalTimeParts, SummerTimeIsTheSystemsBothWays) {
    useTimeZone("EST5EDT");
    struct Case {
        std::int64_t seconds;
        StartTimeParts parts;
        const char* shown;
    };
    const Case cases[] = {
        {1782907200, {2026, 7, 1, 8, 0, 0}, "01/07/26 08:00:00"},
        {1796571910, {2026, 12, 6, 10, 45, 10}, "06/12/26 10:45:10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localTimeParts(c.seconds), c.parts) << c.seconds;
        EXPECT_EQ(secondsFromLocalTimeParts(c.parts), c.seconds) << c.seconds;
        EXPECT_EQ(formatLocalTime(c.seconds, kDateClockFormat), c.shown) << c.seconds;
    }
    useUtcTimeZone();
}

// The Windows C runtime converts moments from 1970 to the end of 3000 only; beyond, a
// moment has no local fields, and fields name no moment.
TEST(LocalTimeParts, BeyondTheWindowsRuntimesRange) {
#ifndef _WIN32
    GTEST_SKIP() << "POSIX converts moments before 1970 and after 3000";
#else
    useUtcTimeZone();
    constexpr std::int64_t kLastMoment = 32535215999; // 3000-12-31 23:59:59
    EXPECT_EQ(localTimeParts(kLastMoment), (StartTimeParts{3000, 12, 31, 23, 59, 59}));
    EXPECT_EQ(secondsFromLocalTimeParts({3000, 12, 31, 23, 59, 59}), kLastMoment);

    EXPECT_EQ(localTimeParts(-1), StartTimeParts{});
    EXPECT_EQ(formatLocalTime(-1, kClockFormat), "");
    EXPECT_EQ(secondsFromLocalTimeParts({1969, 12, 31, 23, 59, 59}), std::nullopt);
    EXPECT_EQ(secondsFromLocalTimeParts({3001, 1, 1, 0, 0, 0}), std::nullopt);
    EXPECT_EQ(secondsFromLocalTimeParts({INT_MAX, 13, 1, 0, 0, 0}), std::nullopt);
#endif
}

} // namespace
} // namespace quelm::test
