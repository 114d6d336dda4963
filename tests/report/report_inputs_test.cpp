/*
 * Checks the two ways report inputs are gathered, from the live sample store and from a logger
 * record, and how axis values come from a gain and offset. Both copy only the counted samples,
 * together with units, channels, start time and interval.
 */
#include "core/report/report_inputs.h"

#include "core/common/logger_record.h"
#include "core/meter/meter_reading.h"
#include "core/realtime/live_sample_store.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace quelm::test {
namespace {

TEST(ReportInputs, LiveInputsTakeTheCommittedSamplesUnitsChannelsAndScale) {
    LiveSampleStore store;
    for (int i = 0; i < 3; ++i) {
        store.writeStaging({1.0f * i, 2.0f * i, 3.0f * i, 4.0f * i, 5.0f * i});
        // Each staging write becomes a sample only once sampleCount is raised.
        ++store.sampleCount;
    }
    store.writeStaging({99, 99, 99, 99, 99}); // the staging slot is not a sample
    store.startTime = 1000;
    store.samplePeriodMs = 2000;
    DisplayUnitState units;
    units.tempInF = 1;
    units.velocityFactor = 3.6f;
    GraphChannels channels;
    channels.press(ChannelButton::IrT);

    // Gain 5 and offset 2 give an axis from 2 × 5 = 10 to (2 + 10) × 5 = 60.
    const ReportInputs inputs = liveReportInputs(store, units, channels, YScale{5, 2});
    ASSERT_EQ(inputs.samples.size(), 3u);
    EXPECT_EQ(inputs.samples[2], (ChannelValues{2, 4, 6, 8, 10}));
    EXPECT_TRUE(inputs.tempInF);
    EXPECT_FLOAT_EQ(inputs.velocityFactor, 3.6f);
    EXPECT_EQ(inputs.channels, channels);
    EXPECT_EQ(inputs.axisValues.front(), 10.0f);
    EXPECT_EQ(inputs.axisValues.back(), 60.0f);
    EXPECT_EQ(inputs.startTime, 1000);
    EXPECT_EQ(inputs.intervalMs, 2000);
}

TEST(ReportInputs, RecordInputsTakeSecondsAsMillisecondsAndHoldTheCountToTheRecord) {
    auto record = std::make_unique<LoggerRecord>();
    record->sampleCount = 2;
    record->samples[1] = {1, 2, 3, 4, 5};
    record->startTime = 777;
    // The record's rate is in seconds, so 10 becomes an interval of 10000 ms.
    record->sampleRate = 10;
    record->tempInF = 1;
    record->velocityFactor = 196.87f;
    const ReportInputs inputs = recordReportInputs(*record, GraphChannels{}, YScale{1, -5});
    ASSERT_EQ(inputs.samples.size(), 2u);
    EXPECT_EQ(inputs.samples[1], (ChannelValues{1, 2, 3, 4, 5}));
    EXPECT_EQ(inputs.intervalMs, 10000);
    EXPECT_EQ(inputs.startTime, 777);
    EXPECT_TRUE(inputs.tempInF);
    EXPECT_FLOAT_EQ(inputs.velocityFactor, 196.87f);
    EXPECT_EQ(inputs.axisValues.front(), -5.0f);
    EXPECT_EQ(inputs.axisValues.back(), 5.0f);

    // The claimed count is held to 0 … kMaxSamples. A negative count gives no samples, and one
    // past the limit gives kMaxSamples.
    const std::pair<int, std::size_t> counts[] = {
        {-3, 0}, {0, 0}, {LoggerRecord::kMaxSamples + 1, LoggerRecord::kMaxSamples}};
    for (const auto& [claimed, held] : counts) {
        record->sampleCount = claimed;
        EXPECT_EQ(recordReportInputs(*record, GraphChannels{}, YScale{}).samples.size(), held)
            << claimed;
    }
}

TEST(ReportInputs, AxisValuesOfAnyGainAndOffsetDoNotOverflow) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // With the largest int as gain, the ends of 5 × and 15 × that gain fit only in 64 bits before
    // becoming floats, and they must still rise.
    const AxisValues axis = unzoomedAxisValues(YScale{kMax, 5});
    EXPECT_EQ(axis.front(), static_cast<float>(5LL * kMax));
    EXPECT_EQ(axis.back(), static_cast<float>(15LL * kMax));
    EXPECT_GT(axis.back(), axis.front());
}

} // namespace
} // namespace quelm::test
