/*
 * Checks LiveSampleStore::snapshot, which builds a Recording from the store's committed samples,
 * start second, rate and the units and Y scale passed in. One test fills a store through
 * RecordedStore with three samples and a reading that is staged but never committed; the other
 * takes a snapshot of a default store that holds nothing.
 */
#include "core/realtime/live_sample_store.h"

#include "support/recorded_store.h"
#include "support/utc_time_zone.h"

#include <gtest/gtest.h>

namespace quelm::test {
namespace {

TEST(LiveSampleStore, ASnapshotTakesTheCommittedSamplesWithTheUnitsStartRateAndAxis) {
    useUtcTimeZone();
    RecordedStore recorded(2, 1796571910); // 2026-12-06 15:45:10 UTC
    // Sample i is {i, 2i, 3i, 4i, 5i}, so index 2 should be {2, 4, 6, 8, 10}.
    recorded.recorder.addMany(3, [](int i) {
        return ChannelValues{1.0f * i, 2.0f * i, 3.0f * i, 4.0f * i, 5.0f * i};
    });
    recorded.control.acceptReading({99, 99, 99, 99, 99}, 0); // staged, not a sample
    const LiveSampleStore& store = recorded.store;
    DisplayUnitState units;
    units.tempInF = 1;
    units.tempUnitText = "F";
    units.velocityFactor = 3.6f;

    // The YScale passed here is stored as the recording's YAxis with the same two values.
    const Recording recording = store.snapshot(units, YScale{5, 2});
    ASSERT_EQ(recording.sampleCount(), 3);
    EXPECT_EQ(recording.samples[2], (ChannelValues{2, 4, 6, 8, 10}));
    EXPECT_EQ(recording.units, units);
    EXPECT_EQ(recording.start.seconds, 1796571910);
    // The calendar parts are the start second broken down in the zone set on the first line of the
    // test.
    EXPECT_EQ(recording.start.parts, (StartTimeParts{2026, 12, 6, 15, 45, 10}));
    // The rate given to the RecordedStore constructor.
    EXPECT_EQ(recording.sampleRate, 2);
    EXPECT_EQ(recording.yAxis, (YAxis{5, 2}));
}

TEST(LiveSampleStore, ASnapshotBeforeAnySampleIsEmpty) {
    // A default store has never been run: no samples and a rate of 0.
    const LiveSampleStore store;
    const Recording recording = store.snapshot(DisplayUnitState{}, YScale{});
    EXPECT_TRUE(recording.samples.empty());
    EXPECT_EQ(recording.sampleRate, 0);
}

} // namespace
} // namespace quelm::test
