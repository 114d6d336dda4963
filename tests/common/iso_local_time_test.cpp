// Local dates and times typed as the exports write them, for quelm-cli info --from and --to.

#include "core/common/iso_local_time.h"

#include "support/utc_time_zone.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quelm {
namespace {

// Every refused text must give the expected reason and also quote exactly what was typed, between
// double quotes.
TEST(IsoLocalTime, ReadsExactlyTheExportsForm) {
    // UTC, so each expected moment is the text read as UTC seconds, as 1970-01-01T00:00:00 gives
    // 0.
    test::useUtcTimeZone();
    struct Case {
        const char* text;
        std::optional<CalendarTime> moment; // none: refused
        const char* why;                    // what the refusal says
    };
    // Texts of the right shape with a field out of range, such as 2026-02-29, month 13, day 0,
    // hour 24 or minute 60, say "is no date and time". Any other shape, such as a space for T, a
    // trailing Z, no seconds, a two-digit year, a letter or empty text, says "is not a local date
    // and time such as".
    const Case cases[] = {
        {"2026-12-06T15:45:18", 1796571918, ""},
        {"1970-01-01T00:00:00", 0, ""},
        {"2028-02-29T12:00:00", 1835438400, "a leap day"},
        {"2026-02-29T12:00:00", std::nullopt, "is no date and time"},
        {"2026-13-01T00:00:00", std::nullopt, "is no date and time"},
        {"2026-12-00T00:00:00", std::nullopt, "is no date and time"},
        {"2026-12-06T24:00:00", std::nullopt, "is no date and time"},
        {"2026-12-06T15:60:00", std::nullopt, "is no date and time"},
        {"2026-12-06T15:45:60", std::nullopt, "is no date and time"},
        {"2026-12-06 15:45:18", std::nullopt, "is not a local date and time such as"},
        {"2026-12-06T15:45:18Z", std::nullopt, "is not a local date and time such as"},
        {"2026-12-06T15:45", std::nullopt, "is not a local date and time such as"},
        {"26-12-06T15:45:18", std::nullopt, "is not a local date and time such as"},
        {"2026-12-06T1a:45:18", std::nullopt, "is not a local date and time such as"},
        {"", std::nullopt, "is not a local date and time such as"},
    };
    for (const Case& c : cases) {
        const Result<CalendarTime> moment = momentOfIsoLocalTime(c.text);
        if (c.moment) {
            // ASSERT stops at the first accepted case that fails, since its value is read on the
            // next line.
            ASSERT_TRUE(moment) << c.text << ": " << moment.status().reason();
            EXPECT_EQ(moment.value(), *c.moment) << c.text;
        } else {
            ASSERT_FALSE(moment) << c.text;
            EXPECT_NE(moment.status().reason().find(c.why), std::string::npos)
                << c.text << ": " << moment.status().reason();
            EXPECT_NE(moment.status().reason().find(std::string("\"") + c.text + "\""),
                      std::string::npos)
                << "names what was typed";
        }
    }
}

// A local time inside the hour the clock change skips matches no moment and is refused, while
// 03:30 just after it is read as daylight time.
TEST(IsoLocalTime, ATimeAClockChangeSkipsIsNoMoment) {
    // US rules: on 2026-03-08 the clocks go from 02:00 to 03:00.
    test::useTimeZone("EST5EDT");
    const Result<CalendarTime> skipped = momentOfIsoLocalTime("2026-03-08T02:30:00");
    ASSERT_FALSE(skipped);
    EXPECT_NE(skipped.status().reason().find("is no moment of the local time here"),
              std::string::npos);
    const Result<CalendarTime> after = momentOfIsoLocalTime("2026-03-08T03:30:00");
    ASSERT_TRUE(after);
    EXPECT_EQ(after.value(), 1772955000) << "07:30 UTC";
    // Sets the zone back to UTC, so tests run after this one do not inherit EST5EDT.
    test::useUtcTimeZone();
}

} // namespace
} // namespace quelm
