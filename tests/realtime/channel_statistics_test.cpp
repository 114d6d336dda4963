// The statistics of a stretch: the figures of one channel against hand-computed values, the
// stretch's samples and times, and the samples a time range takes.

#include "core/realtime/channel_statistics.h"

#include "support/recorded_store.h"
#include "support/recording_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace quelm {
namespace {

// A stored value that is not a number, counted like kNoData as a sample without a reading.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Default units except temperatures shown in Fahrenheit; the figures come out in the shown units.
DisplayUnitState fahrenheit() {
    DisplayUnitState units;
    units.tempInF = 1;
    return units;
}

// Each stored velocity is multiplied by 3.6, so 1 and 2 become 3.6 and 7.2.
DisplayUnitState kilometresPerHour() {
    DisplayUnitState units;
    units.velocityUnitIndex = KmPerHour;
    units.velocityFactor = 3.6f;
    return units;
}

// kNoData, NaN, infinity, a temperature below -100 and a negative velocity each count in
// withoutReading and stay out of the figures. IrT's -55 and 510 are readings.
TEST(ChannelStatistics, FiguresOfHandComputedCases) {
    struct Case {
        const char* name;
        Channel channel;
        DisplayUnitState units;
        std::vector<float> stored;
        int readings;
        int withoutReading;
        double minimum, mean, maximum;
        std::optional<double> sd; // the sample standard deviation, n - 1
        double tolerance;
    };
    // The textbook eight have mean 5 and squared deviations 9+1+1+1+0+0+4+16 = 32, so sd =
    // sqrt(32/7). For IrT, -55 and 510 have mean 227.5 and deviations ±282.5, so sd = 282.5·√2 =
    // 565/√2. In Fahrenheit 0 and 100 become 32 and 212, so sd = 180/√2. Flows ignore the
    // temperature unit. Values near 870 must keep a spread of 0.1 to within 1e-4.
    const Case cases[] = {
        {"no sample", AirT, {}, {}, 0, 0, 0, 0, 0, std::nullopt, 0},
        {"only samples without a reading",
         AirT,
         {},
         {kNoData, kNoData},
         0,
         2,
         0,
         0,
         0,
         std::nullopt,
         0},
        {"one reading has no deviation (n - 1)",
         AirT,
         {},
         {21.5f},
         1,
         0,
         21.5,
         21.5,
         21.5,
         std::nullopt,
         0},
        {"two readings", AirT, {}, {20.0f, 22.0f}, 2, 0, 20, 21, 22, std::sqrt(2.0), 1e-12},
        {"the textbook eight",
         AirT,
         {},
         {2, 4, 4, 4, 5, 5, 7, 9},
         8,
         0,
         2,
         5,
         9,
         std::sqrt(32.0 / 7.0),
         1e-12},
        {"no reading and not-a-number are skipped and counted",
         AirT,
         {},
         {10.0f, kNoData, 14.0f, kNaN, 12.0f},
         3,
         2,
         10,
         12,
         14,
         2.0,
         1e-12},
        {"a temperature below -100 is no reading",
         IrT,
         {},
         {-150.0f, 30.0f},
         1,
         1,
         30,
         30,
         30,
         std::nullopt,
         0},
        {"IRT's under- and over-range are readings",
         IrT,
         {},
         {-55.0f, 510.0f},
         2,
         0,
         -55,
         227.5,
         510,
         565.0 / std::sqrt(2.0),
         1e-9},
        {"a negative velocity is no reading",
         AirV,
         {},
         {-1.0f, 2.0f, 4.0f},
         2,
         1,
         2,
         3,
         4,
         std::sqrt(2.0),
         1e-12},
        {"temperatures in Fahrenheit",
         AirT,
         fahrenheit(),
         {0.0f, 100.0f},
         2,
         0,
         32,
         122,
         212,
         180.0 / std::sqrt(2.0),
         1e-4},
        {"velocities in the shown unit",
         AirV,
         kilometresPerHour(),
         {1.0f, 2.0f},
         2,
         0,
         3.6,
         5.4,
         7.2,
         3.6 / std::sqrt(2.0),
         1e-5},
        {"flows as stored",
         Cmm,
         fahrenheit(),
         {0.5f, 1.5f},
         2,
         0,
         0.5,
         1,
         1.5,
         std::sqrt(0.5),
         1e-12},
        {"a flow far from zero keeps its small spread",
         Cfm,
         {},
         {870.1f, 870.2f, 870.3f},
         3,
         0,
         870.1,
         870.2,
         870.3,
         0.1,
         1e-4},
        {"an infinite value is no reading",
         Cfm,
         {},
         {std::numeric_limits<float>::infinity(), 5.0f},
         1,
         1,
         5,
         5,
         5,
         std::nullopt,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelStatistics s = channelStatistics(c.channel, c.stored, c.units);
        EXPECT_EQ(s.readings, c.readings);
        EXPECT_EQ(s.withoutReading, c.withoutReading);
        // With no readings only the counts are checked, not the figures.
        if (c.readings > 0) {
            EXPECT_NEAR(s.minimum, c.minimum, c.tolerance);
            EXPECT_NEAR(s.mean, c.mean, c.tolerance);
            EXPECT_NEAR(s.maximum, c.maximum, c.tolerance);
        }
        // ASSERT so the dereference below never meets an empty optional; fewer than two readings
        // give no deviation.
        ASSERT_EQ(s.standardDeviation.has_value(), c.sd.has_value());
        if (c.sd) {
            EXPECT_NEAR(*s.standardDeviation, *c.sd, c.tolerance);
        }
    }
}

// Sample s holds s in every channel, one sample every 2 seconds.
Recording countingRecording(int count) {
    return test::makeRecording(
        count, [](int s, Channel) { return static_cast<float>(s); }, 2);
}

TEST(StretchStatistics, TakeTheSpanHeldToTheRecordingWithItsTimes) {
    // Samples 0 to 9 at start + 0, 2, ..., 18 seconds.
    const Recording r = countingRecording(10);
    const CalendarTime start = r.start.seconds;
    struct Case {
        const char* name;
        SampleSpan asked;
        SampleSpan taken;
        double mean;
    };
    // A span is {first, count}, clipped to the recording. {8, 5} keeps 8 and 9, mean 8.5. {-2, 4}
    // covers -2 to 1 and keeps 0 and 1, mean 0.5. Asking beyond the end or for nothing takes an
    // empty span.
    const Case cases[] = {
        {"the whole recording", {0, 10}, {0, 10}, 4.5},
        {"a stretch", {3, 4}, {3, 4}, 4.5},
        {"cut at the end", {8, 5}, {8, 2}, 8.5},
        {"cut at the start", {-2, 4}, {0, 2}, 0.5},
        {"one sample", {9, 1}, {9, 1}, 9},
        {"beyond the recording", {12, 3}, {}, 0},
        {"nothing asked", {4, 0}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StretchStatistics s = stretchStatistics(r, c.asked);
        EXPECT_EQ(s.span, c.taken);
        EXPECT_EQ(s.units, r.units);
        if (c.taken.empty()) {
            // An empty span gives zero seconds and no readings.
            EXPECT_EQ(s.seconds, 0);
            EXPECT_EQ(s.channels[Cfm].readings, 0);
            continue;
        }
        // A sample's time is start + 2 × its index. seconds is the time from first to last sample,
        // so one sample spans 0 seconds.
        EXPECT_EQ(s.firstTime, start + 2 * c.taken.first);
        EXPECT_EQ(s.lastTime, start + 2 * c.taken.last());
        EXPECT_EQ(s.seconds, 2 * (c.taken.count - 1));
        for (const ChannelStatistics& channel : s.channels) {
            // Each sample lands in exactly one of the two counts for every channel.
            EXPECT_EQ(channel.readings + channel.withoutReading, c.taken.count);
        }
        // Since sample s holds s, Cmm's minimum and maximum are the first and last indices and the
        // mean is their middle.
        EXPECT_DOUBLE_EQ(s.channels[Cmm].mean, c.mean);
        EXPECT_DOUBLE_EQ(s.channels[Cmm].minimum, c.taken.first);
        EXPECT_DOUBLE_EQ(s.channels[Cmm].maximum, c.taken.last());
    }
}

TEST(StretchStatistics, TheLiveStoreGivesWhatItsSnapshotGives) {
    test::RecordedStore recorded(3);
    // 12 samples cycling through 0, 1.5, ..., 6. The second value is kNoData at i = 0, 4 and 8, so
    // both paths meet samples without a reading.
    recorded.recorder.addMany(12, [](int i) {
        const float v = static_cast<float>(i % 5) * 1.5f;
        return ChannelValues{v, i % 4 == 0 ? kNoData : v, v, v * 100.0f, v};
    });
    DisplayUnitState units = fahrenheit();
    // Same units for the snapshot, so both paths convert alike.
    const Recording snapshot = recorded.store.snapshot(units, YScale{});
    // {10, 9} runs past the 12 samples and must be clipped the same way on both paths.
    for (const SampleSpan span : {SampleSpan{0, 12}, SampleSpan{2, 7}, SampleSpan{10, 9}}) {
        const StretchStatistics live = stretchStatistics(recorded.store, units, span);
        const StretchStatistics saved = stretchStatistics(snapshot, span);
        EXPECT_EQ(live.span, saved.span);
        EXPECT_EQ(live.firstTime, saved.firstTime);
        EXPECT_EQ(live.seconds, saved.seconds);
        // Compared exactly, not within a tolerance, so the live store and its snapshot must give
        // identical figures.
        EXPECT_EQ(live.channels, saved.channels);
    }
}

TEST(SamplesBetween, TakeTheSamplesTakenFromToIncluded) {
    // Samples 0 to 9 at start + 0, 2, ..., 18 seconds.
    const Recording r = countingRecording(10);
    const CalendarTime s = r.start.seconds;
    using Bound = std::optional<CalendarTime>;
    struct Case {
        const char* name;
        Bound from;
        Bound to;
        SampleSpan expected;
    };
    // Both bounds are included, and a bound between samples moves inward to the next sample. From
    // s + 5 starts at sample 3 (s + 6), and to s + 7 ends at sample 3, giving {0, 4}. From and to
    // s + 7 together take nothing. s + 3 to s + 12 takes the samples at 4 to 12, indices 2 to 6,
    // so {2, 5}.
    const Case cases[] = {
        {"open at both ends", std::nullopt, std::nullopt, {0, 10}},
        {"from a sample's time", s + 6, std::nullopt, {3, 7}},
        {"from between two samples", s + 5, std::nullopt, {3, 7}},
        {"from before the start", s - 100, std::nullopt, {0, 10}},
        {"from the last sample", s + 18, std::nullopt, {9, 1}},
        {"from after the last sample", s + 19, std::nullopt, {}},
        {"to a sample's time", std::nullopt, s + 6, {0, 4}},
        {"to between two samples", std::nullopt, s + 7, {0, 4}},
        {"to before the start", std::nullopt, s - 1, {}},
        {"to the start", std::nullopt, s, {0, 1}},
        {"one sample", s + 6, s + 6, {3, 1}},
        {"between two samples only", s + 7, s + 7, {}},
        {"a stretch", s + 3, s + 12, {2, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(samplesBetween(r, c.from, c.to), c.expected) << c.name;
    }
    // With no samples, even open bounds take nothing.
    EXPECT_EQ(samplesBetween(countingRecording(0), std::nullopt, std::nullopt), SampleSpan{})
        << "a recording without samples";
}

} // namespace
} // namespace quelm
