// How long a recording lasts, as --duration reads it and counts it in samples; a picture's
// size and a number from a list, as render reads them.

#include "cli/option_values.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace quelm::cli {
namespace {

using std::chrono::seconds;

// The upper limit is 3650 days, which is 315360000 seconds. One more in either form is refused.
// Only a plain number or a single s/m/h/d suffix passes. Zero, signs, spaces, fractions, doubled
// suffixes and an overflowing count all get the same reason.
TEST(RecordingDuration, ReadsAWholeNumberOfSecondsMinutesHoursOrDays) {
    struct Case {
        const char* text;
        std::optional<seconds> read; // nothing: refused
    };
    // 24 * 3600 = 86400, so 3650 days come to 3650 * 86400 = 315360000 seconds.
    constexpr std::int64_t kDay = 24 * 3600;
    const Case cases[] = {
        {"90", seconds(90)},
        {"90s", seconds(90)},
        {"45m", seconds(45 * 60)},
        {"8h", seconds(8 * 3600)},
        {"7d", seconds(7 * kDay)},
        {"3650d", seconds(3650 * kDay)},
        {"315360000", seconds(3650 * kDay)},
        {"3651d", std::nullopt},
        {"315360001s", std::nullopt},
        {"0", std::nullopt},
        {"0s", std::nullopt},
        {"", std::nullopt},
        {"h", std::nullopt},
        {"1.5h", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"5 s", std::nullopt},
        {" 5", std::nullopt},
        {"5x", std::nullopt},
        {"5hs", std::nullopt},
        {"99999999999999999999d", std::nullopt},
    };
    for (const Case& c : cases) {
        const Result<seconds> read = recordingDuration(c.text);
        // ASSERT rather than EXPECT, so a wrongly accepted or refused text never reaches value()
        // or reason() on the wrong side.
        ASSERT_EQ(read.ok(), c.read.has_value()) << '"' << c.text << '"';
        if (read.ok()) {
            EXPECT_EQ(read.value(), *c.read) << c.text;
        } else {
            EXPECT_EQ(read.reason(), "--duration needs a time such as 90s, 45m, 8h or 7d (a plain "
                                     "number is seconds), from 1s to 3650d.");
        }
    }
}

// In these cases the second argument acts as seconds per sample, and the count rounds up. For
// example, 90 s at 60 is 1.5, which rounds to 2. The longest duration at 1 still fits in the
// result.
TEST(RecordingDuration, IsCoveredByWholeSamples) {
    EXPECT_EQ(samplesCovering(seconds(90), 1), 90);
    EXPECT_EQ(samplesCovering(seconds(3600), 60), 60);
    EXPECT_EQ(samplesCovering(seconds(90), 60), 2) << "the last sample covers the rest";
    EXPECT_EQ(samplesCovering(seconds(1), 3600), 1) << "at least one";
    EXPECT_EQ(samplesCovering(seconds(3650LL * 24 * 3600), 1), 315360000);
}

// Both bounds are inclusive: width 10 to 100 and height 20 to 100. An upper-case X is accepted.
// Anything but two plain integers around one x is refused, with a reason built from the option
// name and the bounds.
TEST(PictureSize, TakesWidthAndHeightEachInItsRange) {
    const QSize smallest(10, 20);
    constexpr int kLargest = 100;
    struct Case {
        const char* text;
        std::optional<QSize> read; // nothing: refused
    };
    const Case cases[] = {
        {"10x20", QSize(10, 20)}, {"100X100", QSize(100, 100)}, {"9x20", std::nullopt},
        {"10x19", std::nullopt},  {"101x50", std::nullopt},     {"50x101", std::nullopt},
        {"50", std::nullopt},     {"50x50x50", std::nullopt},   {"x50", std::nullopt},
        {"50*50", std::nullopt},  {"1e2x50", std::nullopt},     {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const Result<QSize> read = pictureSize("--size", c.text, smallest, kLargest);
        ASSERT_EQ(read.ok(), c.read.has_value()) << '"' << c.text << '"';
        if (read.ok()) {
            EXPECT_EQ(read.value(), *c.read) << c.text;
        } else {
            EXPECT_EQ(read.reason(), "--size takes WxH, from 10x20 to 100x100.") << c.text;
        }
    }
}

// Matching is on the number itself: "5.0" is refused although it equals 5. The reason lists the
// numbers in the order given, not sorted.
TEST(ListedNumber, TakesOnlyTheNumbersListed) {
    constexpr std::array<int, 3> kListed = {5, -2, 0};
    for (const char* text : {"5", "-2", "0"}) {
        EXPECT_TRUE(listedNumber("--y-offset", text, kListed).ok()) << text;
    }
    for (const char* text : {"2", "5.0", "five", ""}) {
        const Result<int> read = listedNumber("--y-offset", text, kListed);
        ASSERT_FALSE(read.ok()) << text;
        EXPECT_EQ(read.reason(), "--y-offset takes one of 5, -2, 0.") << text;
    }
}

} // namespace
} // namespace quelm::cli
