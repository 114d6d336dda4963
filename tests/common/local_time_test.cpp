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
        {-1, {1969, 12, 31, 23, 59, 59}},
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
    // The month after the largest stored year: its full year no longer fits 32 bits.
    const auto farAhead = secondsFromLocalTimeParts({INT_MAX, 13, 1, 0, 0, 0});
    ASSERT_TRUE(farAhead.has_value());
    EXPECT_EQ(localTimeParts(*farAhead), StartTimeParts{});
    // Fields past their range roll over, as the system's calendar does.
    EXPECT_EQ(secondsFromLocalTimeParts({2026, 12, 6, 15, 45, 70}), 1796571970);
}

} // namespace
} // namespace quelm::test
