// How long a recording lasts, as --duration reads it and counts it in samples.

#include "cli/option_values.h"

#include <gtest/gtest.h>

#include <optional>

namespace quelm::cli {
namespace {

using std::chrono::seconds;

TEST(RecordingDuration, ReadsAWholeNumberOfSecondsMinutesHoursOrDays) {
    struct Case {
        const char* text;
        std::optional<seconds> read; // nothing: refused
    };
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
        ASSERT_EQ(read.ok(), c.read.has_value()) << '"' << c.text << '"';
        if (read.ok()) {
            EXPECT_EQ(read.value(), *c.read) << c.text;
        } else {
            EXPECT_EQ(read.reason(), "--duration needs a time such as 90s, 45m, 8h or 7d (a plain "
                                     "number is seconds), from 1s to 3650d.");
        }
    }
}

TEST(RecordingDuration, IsCoveredByWholeSamples) {
    EXPECT_EQ(samplesCovering(seconds(90), 1), 90);
    EXPECT_EQ(samplesCovering(seconds(3600), 60), 60);
    EXPECT_EQ(samplesCovering(seconds(90), 60), 2) << "the last sample covers the rest";
    EXPECT_EQ(samplesCovering(seconds(1), 3600), 1) << "at least one";
    EXPECT_EQ(samplesCovering(seconds(3650LL * 24 * 3600), 1), 315360000);
}

} // namespace
} // namespace quelm::cli
