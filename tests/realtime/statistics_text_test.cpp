// How the statistics are written: the window's table, its copy and quelm-cli's JSON.

#include "core/realtime/statistics_text.h"

#include "support/recording_builder.h"
#include "support/utc_time_zone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelm {
namespace {

using Row = std::vector<std::string>;

// 2026-12-12 10:20:30 UTC on, a sample every 5 seconds.
Recording sampleRecording() {
    // Formatted times are local, so the zone is fixed to UTC for the expected strings to hold.
    test::useUtcTimeZone();
    // Four samples, each channel's value given by the sample index s. The 5 is the spacing in
    // seconds that the summaries show.
    Recording r = test::makeRecording(
        4,
        [](int s, Channel c) {
            switch (c) {
            case AirT:
                return 20.0f + static_cast<float>(s); // 20, 21, 22, 23
            case IrT:
                return s == 0 ? 21.5f : kNoData; // a single reading
            case AirV:
                return 1.25f * static_cast<float>(s + 1); // 1.25, 2.5, 3.75, 5
            case Cfm:
                return 868.0f + 2.0f * static_cast<float>(s); // 868 .. 874
            // CMM has no reading in any sample, so its row shows dashes throughout.
            case Cmm:
                break;
            }
            return kNoData;
        },
        5);
    // Temperatures are shown in Celsius.
    r.units.tempInF = 0;
    return r;
}

TEST(StatisticsText, TableRowsToTheReadOutsResolutionsAndOneDecimalMore) {
    const Recording r = sampleRecording();
    // A stretch is written as first sample and count, as {2, 1} and {1, 3} further down show. So
    // {0, 4} is all four samples, spanning 3 × 5 = 15 s.
    const StatisticsTable table = statisticsTable(stretchStatistics(r, {0, 4}), GraphChannels{});
    EXPECT_EQ(table.summary, "4 samples from 2026-12-12T10:20:30 to 2026-12-12T10:20:45 (15 s)");
    EXPECT_EQ(table.header,
              (Row{"Channel", "Unit", "Min", "Mean", "Max", "SD", "Readings", "No reading"}));
    // Velocity keeps two decimals for min and max and three for mean and SD. Temperatures, and
    // flows above 100, keep one and two. IRT has a single reading, and SD needs two, so its SD
    // shows ----.
    const std::vector<Row> expected = {
        // mean 21.5, SD sqrt(5/3) = 1.29099
        {"AirT", "\u00B0C", "20.0", "21.50", "23.0", "1.29", "4", "0"},
        {"IRT", "\u00B0C", "21.5", "21.50", "21.5", "----", "1", "3"},
        // mean 3.125, SD 1.25 x sqrt(5/3) = 1.61374
        {"AirV", "m/s", "1.25", "3.125", "5.00", "1.614", "4", "0"},
        // mean 871, SD 2 x sqrt(5/3) = 2.58199; the flow ladder's tenths above 100
        {"CFM", "CFM", "868.0", "871.00", "874.0", "2.58", "4", "0"},
        {"CMM", "CMM", "----", "----", "----", "----", "0", "4"},
    };
    EXPECT_EQ(table.rows, expected);
}

TEST(StatisticsText, TheTableHoldsTheShownChannelsInTheRecordingsUnits) {
    Recording r = sampleRecording();
    // Fahrenheit and a factor of 3.6 convert every value. Mean 3.125 m/s becomes 11.25 km/h, and
    // SD 1.61374 × 3.6 = 5.81.
    r.units.tempInF = 1;
    r.units.velocityUnitText = "km/h";
    r.units.velocityFactor = 3.6f;
    GraphChannels shown;
    // Pressing AirV on the default, all-shown GraphChannels leaves only AirV's row.
    shown.press(ChannelButton::AirV);
    StatisticsTable table = statisticsTable(stretchStatistics(r, {0, 4}), shown);
    // 1.25 .. 5 m/s as 4.5 .. 18 km/h: a tenth shown, two decimals for the mean.
    EXPECT_EQ(table.rows,
              (std::vector<Row>{{"AirV", "km/h", "4.5", "11.25", "18.0", "5.81", "4", "0"}}));
    // A later press of AirT leaves only AirT, not both. Its mean of 21.5 C reads 70.70 F, and its
    // SD becomes 1.29099 × 1.8 = 2.32.
    shown.press(ChannelButton::AirT);
    table = statisticsTable(stretchStatistics(r, {0, 4}), shown);
    // 20 .. 23 C as 68 .. 73.4 F.
    EXPECT_EQ(table.rows,
              (std::vector<Row>{{"AirT", "\u00B0F", "68.0", "70.70", "73.4", "2.32", "4", "0"}}));
}

TEST(StatisticsText, SummaryOfOneSampleAndOfNone) {
    const Recording r = sampleRecording();
    // A one-sample stretch names that sample's time, 10 s after the start for sample 2, and gives
    // no span.
    EXPECT_EQ(statisticsTable(stretchStatistics(r, {2, 1}), GraphChannels{}).summary,
              "1 sample at 2026-12-12T10:20:40");
    // An empty stretch still yields a row for every channel, with dashes and both counts 0.
    const StatisticsTable none = statisticsTable(stretchStatistics(r, {}), GraphChannels{});
    EXPECT_EQ(none.summary, "No sample");
    ASSERT_EQ(none.rows.size(), kChannelCount);
    EXPECT_EQ(none.rows[AirT], (Row{"AirT", "\u00B0C", "----", "----", "----", "----", "0", "0"}));
}

TEST(StatisticsText, CopiedAsTabSeparatedLines) {
    StatisticsTable table;
    table.summary = "Zoomed stretch: 2 samples";
    table.header = {"Channel", "Min"};
    table.rows = {{"AirT", "20.0"}, {"IRT", "----"}};
    EXPECT_EQ(tabSeparatedText(table),
              "Zoomed stretch: 2 samples\nChannel\tMin\nAirT\t20.0\nIRT\t----\n");
}

TEST(StatisticsText, JsonHoldsEveryChannelWithNullForWhatItHasNot) {
    const Recording r = sampleRecording();
    // Samples 1 to 3. Every channel appears, keyed in lower camel case. A channel without readings
    // has null for min, mean, max and SD. AirT's 21, 22 and 23 give an SD of 1.00.
    EXPECT_EQ(statisticsJson(stretchStatistics(r, {1, 3})),
              "{\"from\":\"2026-12-12T10:20:35\",\"to\":\"2026-12-12T10:20:45\",\"seconds\":10,"
              "\"samples\":3,\"channels\":{"
              "\"airT\":{\"unit\":\"degC\",\"readings\":3,\"withoutReading\":0,\"min\":21.0,"
              "\"mean\":22.00,\"max\":23.0,\"sd\":1.00},"
              "\"irT\":{\"unit\":\"degC\",\"readings\":0,\"withoutReading\":3,\"min\":null,"
              "\"mean\":null,\"max\":null,\"sd\":null},"
              "\"airV\":{\"unit\":\"m/s\",\"readings\":3,\"withoutReading\":0,\"min\":2.50,"
              "\"mean\":3.750,\"max\":5.00,\"sd\":1.250},"
              "\"cfm\":{\"unit\":\"CFM\",\"readings\":3,\"withoutReading\":0,\"min\":870.0,"
              "\"mean\":872.00,\"max\":874.0,\"sd\":2.00},"
              "\"cmm\":{\"unit\":\"CMM\",\"readings\":0,\"withoutReading\":3,\"min\":null,"
              "\"mean\":null,\"max\":null,\"sd\":null}}}");
}

TEST(StatisticsText, JsonOfAnEmptyStretchAndOfAnUnnamedVelocityUnit) {
    Recording r = sampleRecording();
    r.units.velocityUnitText.clear();
    // With no sample, from and to are null and seconds is 0. A cleared velocity unit text gives a
    // null unit, not an empty string.
    const std::string json = statisticsJson(stretchStatistics(r, {}));
    EXPECT_TRUE(
        json.starts_with("{\"from\":null,\"to\":null,\"seconds\":0,\"samples\":0,\"channels\""))
        << json;
    EXPECT_NE(json.find("\"airV\":{\"unit\":null,"), std::string::npos);
}

TEST(StatisticsText, DurationsReadAsSpans) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 s"},
        {58, "58 s"},
        {60, "1 min 00 s"},
        {478, "7 min 58 s"},
        {7500, "2 h 05 min 00 s"},
        {3 * 86400 + 7209, "3 d 02 h 00 min 09 s"},
    };
    // Below a minute only seconds are shown. From there on each lower unit is padded to two
    // digits, so 7500 s reads 2 h 05 min 00 s.
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(durationText(seconds), text) << seconds;
    }
}

} // namespace
} // namespace quelm
