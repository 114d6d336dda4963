/*
 * Checks how a recording becomes one printed report page in page units. Small functions map a
 * sample index to x, a value to y inside a frame from 200 at the bottom to 1000 at the top, a
 * stored value to what is plotted, and a mark to its sample. layoutReportPage combines these with
 * the Y axis, the chosen channels, the print time and the page extent. The result is a ReportPage
 * of frame, curves, legend, axis labels, time marks, grid, masks and footer. The expected
 * positions come from those mappings, worked through case by case.
 */
#include "core/report/report_layout.h"

#include "core/realtime/y_scale.h"
#include "support/utc_time_zone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quelm::test {
namespace {

// 2026-03-14 12:00:00 UTC.
constexpr std::int64_t kNoon = 1773489600;
// Every layout here is given this page extent; the masks test shows its values again as mask
// edges.
constexpr PageExtent kA4{-805, 22, -12, 1157};

// `count` samples 10 s apart from noon, on gain 10 and offset 0.
Recording recordingWith(std::size_t count, ChannelValues each = {}) {
    Recording recording;
    recording.samples.assign(count, each);
    recording.yAxis = {10, 0};
    recording.start = recordingStartAt(kNoon);
    recording.sampleRate = 10;
    return recording;
}

// Every channel shown, printed at `printedAt`.
ReportChoices printedAt(std::int64_t moment) {
    // Default GraphChannels show every channel.
    return {GraphChannels{}, moment};
}

std::vector<std::string> textsOf(const std::vector<PageText>& texts) {
    std::vector<std::string> out;
    for (const auto& t : texts) {
        out.push_back(t.text);
    }
    return out;
}

TEST(ReportLayout, SampleXSpreadsTheRecordingAcrossTheFrame) {
    struct Case {
        int index;
        int count;
        int x;
    };
    // The cases fit x = -730 + 720 × index / (count − 1), truncated. So 4 of 9 is -730 + 360 =
    // -370, and 1 of 8 is -730 + 102.857, giving -627.
    const Case cases[] = {
        {0, 9, -730},
        {4, 9, -370},
        {8, 9, -10},
        {1, 2, -10},
        {1, 3, -370},
        {1, 8, -627},
        {3, 8, -421}, // 102.857 per sample, truncated toward
                      // zero
        {5999, 6000, -10},
        {0, 6000, -730},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reportSampleX(c.index, c.count), c.x) << c.index << " of " << c.count;
    }
}

TEST(ReportLayout, AxisEndsLandOnTheFrameEdgesForEveryYScale) {
    // Every pair in both tables must put the axis ends exactly on the frame edges, with no
    // rounding slip of one unit.
    for (const int gain : kYGainTable) {
        for (const int offset : kYOffsetTable) {
            const AxisValues axis = unzoomedAxisValues(YAxis{gain, offset});
            const float lo = axis.front();
            const float hi = axis.back();
            EXPECT_EQ(reportValueY(lo, lo, hi), kReportFrameBottom) << gain << " " << offset;
            EXPECT_EQ(reportValueY(hi, lo, hi), kReportFrameTop) << gain << " " << offset;
        }
    }
}

TEST(ReportLayout, ValueYMapsLinearlyAndTruncates) {
    struct Case {
        float value;
        float lo;
        float hi;
        int y;
    };
    // The cases fit y = 200 + 800 × (value − lo) / (hi − lo), truncated. So 12.34 on 0 … 100 gives
    // 298.72, which becomes 298. Values outside the range land beyond the frame, as 150 lands at
    // 1400.
    const Case cases[] = {
        {50.0f, 0.0f, 100.0f, 600},       {12.34f, 0.0f, 100.0f, 298},
        {0.0f, -50.0f, 50.0f, 600},       {5001.0f, 5000.0f, 15000.0f, 200},
        {-9000.0f, 0.0f, 100.0f, -71800}, // far below: cut off by the mask
        {150.0f, 0.0f, 100.0f, 1400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reportValueY(c.value, c.lo, c.hi), c.y) << c.value;
    }
}

TEST(ReportLayout, ValueYStaysBoundedAndRefusesAnEmptyRange) {
    // Huge values are held to ±1000000 and NaN gives 0, so the int result stays defined. An empty
    // or infinite range gives nullopt.
    EXPECT_EQ(reportValueY(1.0e30f, 0.0f, 100.0f), 1000000);
    EXPECT_EQ(reportValueY(-1.0e30f, 0.0f, 100.0f), -1000000);
    EXPECT_EQ(reportValueY(std::nanf(""), 0.0f, 100.0f), 0);
    EXPECT_EQ(reportValueY(5.0f, 10.0f, 10.0f), std::nullopt);
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(reportValueY(5.0f, 0.0f, inf), std::nullopt);
}

TEST(ReportLayout, PlotValuesFollowTheUnitsAndHoldNoReadingsAtTheFloor) {
    struct Case {
        Channel channel;
        float stored;
        bool inF;
        float factor;
        float plotted;
    };
    // Temperatures follow the Fahrenheit choice, and IRT's over-range marker plots as 950 in
    // Fahrenheit. A temperature reading below the floor plots as kNoData. Velocity is multiplied
    // by the factor without rounding. The flows ignore both choices.
    const Case cases[] = {
        {AirT, 20.0f, true, 1.0f, 68.0f},
        {IrT, 20.0f, false, 1.0f, 20.0f},
        {IrT, kIrOverRange, true, 1.0f, 950.0f},
        {AirT, kNoData, true, 1.0f, kNoData}, // -16168 °F is held at the floor
        {AirT, -9999.0f, false, 1.0f, kNoData},
        {AirV, 1.04f, false, 3.6f, 1.04f * 3.6f}, // not cut to a tenth on paper
        {AirV, kNoData, false, 3.6f, kNoData},
        {Cfm, -9999.0f, true, 3.6f, -9999.0f}, // flows are plotted as stored
        {Cmm, 12.5f, true, 3.6f, 12.5f},
    };
    for (const auto& c : cases) {
        ChannelValues sample{};
        sample[c.channel] = c.stored;
        EXPECT_FLOAT_EQ(reportPlotValue(sample, c.channel, c.inF, c.factor), c.plotted)
            << "channel " << c.channel << " value " << c.stored;
    }
}

TEST(ReportLayout, NineSamplesTenSecondsApartMarkEveryTwentySeconds) {
    useUtcTimeZone();
    const ReportPage page = layoutReportPage(recordingWith(9), printedAt(kNoon), kA4);
    // The five marks read 0, 20, 40, 60 and 80 s after the start: the first sample, the last, and
    // three between.
    EXPECT_EQ(textsOf(page.timeMarks), (std::vector<std::string>{"12:00:00", "12:00:20", "12:00:40",
                                                                 "12:01:00", "12:01:20"}));
    const int xs[] = {-730, -575, -390, -205, -70};
    for (std::size_t j = 0; j < page.timeMarks.size(); ++j) {
        EXPECT_EQ(page.timeMarks[j].topLeft, (PagePoint{xs[j], 195}));
    }
}

TEST(ReportLayout, TimeMarksShowEveryQuarterOfTheSamplesAndLongIntervalsDoNotOverflow) {
    struct Case {
        int mark;
        int count;
        int sample;
    };
    // Marks 0 to 4 split the count into quarters. Mark 1 of 5000 is 1250, and mark 3 of 9 is 6.75,
    // truncated to 6.
    const Case cases[] = {{0, 5000, 0}, {1, 5000, 1250}, {4, 5000, 5000}, {4, 6000, 6000},
                          {3, 9, 6},    {2, 9, 4},       {4, 3, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(reportTimeMarkSample(c.mark, c.count), c.sample)
            << "mark " << c.mark << " of " << c.count;
    }

    // 5000 samples 430 s apart: mark 4 lies 2 150 000 000 ms on, past 32 bits.
    useUtcTimeZone();
    Recording recording = recordingWith(5000);
    recording.start = recordingStartAt(0);
    recording.sampleRate = 430;
    // Starting at 0, the last mark must still read the right time of day after the long span.
    const ReportPage page = layoutReportPage(recording, printedAt(0), kA4);
    // 2 150 000 s = 24 days 21:13:20.
    EXPECT_EQ(page.timeMarks.back().text, "21:13:20");
}

TEST(ReportLayout, AnEmptyRecordingHasTheFrameOnly) {
    // Zero samples lay out only the frame, and every text, curve, mark and grid list stays empty.
    const ReportPage page = layoutReportPage(recordingWith(0), printedAt(kNoon), kA4);
    EXPECT_TRUE(page.frameOnly);
    EXPECT_EQ(page.frame, (PageRect{-730, -10, 200, 1000}));
    EXPECT_TRUE(page.curves.empty());
    EXPECT_TRUE(page.title.text.empty());
    EXPECT_TRUE(page.legend.empty());
    EXPECT_TRUE(page.axisLabels.empty());
    EXPECT_TRUE(page.timeMarks.empty());
    EXPECT_TRUE(page.grid.empty());
    EXPECT_TRUE(page.footer.text.empty());
}

TEST(ReportLayout, OneSampleHasEverythingButTheCurves) {
    useUtcTimeZone();
    // One sample draws no curve, since a curve joins samples, but every other part appears. All
    // five marks fall on that sample's time, and the footer shows the print time, an hour after
    // the start.
    const ReportPage page = layoutReportPage(recordingWith(1), printedAt(kNoon + 3600), kA4);
    EXPECT_FALSE(page.frameOnly);
    EXPECT_TRUE(page.curves.empty());
    EXPECT_EQ(page.title, (PageText{" Test Report ", {-540, 1120}, ReportFont::Title}));
    EXPECT_EQ(page.legend.size(), 5u);
    EXPECT_EQ(page.axisLabels.size(), 11u);
    EXPECT_EQ(textsOf(page.timeMarks), std::vector<std::string>(5, "12:00:00"));
    EXPECT_EQ(page.grid.size(), 13u);
    EXPECT_EQ(page.footer, (PageText{"2026-03-14  13:00", {-200, 100}, ReportFont::Small}));
}

TEST(ReportLayout, AxisLabelsRunFromTheLowestValueUp) {
    Recording recording = recordingWith(2);
    recording.yAxis = {10, -5};
    const ReportPage page = layoutReportPage(recording, printedAt(kNoon), kA4);
    // Gain 10 and offset -5 give -50 to 50 in eleven steps of the gain, placed upward from y 210
    // in steps of 80.
    EXPECT_EQ(textsOf(page.axisLabels),
              (std::vector<std::string>{"-50.0", "-40.0", "-30.0", "-20.0", "-10.0", "0.0", "10.0",
                                        "20.0", "30.0", "40.0", "50.0"}));
    for (std::size_t k = 0; k < page.axisLabels.size(); ++k) {
        EXPECT_EQ(page.axisLabels[k].topLeft, (PagePoint{-800, 210 + 80 * static_cast<int>(k)}));
    }
    // Gain 100000 and offset 5 end at (5 + 10) × 100000 = 1500000.
    recording.yAxis = {100000, 5};
    EXPECT_EQ(layoutReportPage(recording, printedAt(kNoon), kA4).axisLabels.back().text,
              "1500000.0");
}

TEST(ReportLayout, AxisValuesOfAnyGainAndOffsetDoNotOverflow) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // The same bound as the inputs test, checked through a YAxis: the ends of 5 × and 15 × the
    // largest int need 64-bit products.
    const AxisValues axis = unzoomedAxisValues(YAxis{kMax, 5});
    EXPECT_EQ(axis.front(), static_cast<float>(5LL * kMax));
    EXPECT_EQ(axis.back(), static_cast<float>(15LL * kMax));
    EXPECT_GT(axis.back(), axis.front());
}

TEST(ReportLayout, HiddenChannelsLoseCurveAndLegendButTheLegendKeepsItsPlaces) {
    struct Case {
        ChannelButton button;
        std::vector<Channel> curves;
        std::vector<PageText> legend;
    };
    // Pressing a button on the all-shown default keeps only the channels it names: AirV alone,
    // both flows for Flow, all five for Combine. Legend entries keep fixed x places, 100 apart
    // from -600, whatever else is hidden.
    const Case cases[] = {
        {ChannelButton::AirV, {AirV}, {{"AirV", {-400, 1025}}}},
        {ChannelButton::Flow, {Cfm, Cmm}, {{"CFM", {-300, 1025}}, {"CMM", {-200, 1025}}}},
        {ChannelButton::Combine,
         {AirT, IrT, AirV, Cfm, Cmm},
         {{"AirT", {-600, 1025}},
          {"IRT", {-500, 1025}},
          {"AirV", {-400, 1025}},
          {"CFM", {-300, 1025}},
          {"CMM", {-200, 1025}}}},
    };
    for (const auto& c : cases) {
        ReportChoices choices = printedAt(kNoon);
        choices.channels.press(c.button);
        const ReportPage page = layoutReportPage(recordingWith(3), choices, kA4);
        std::vector<Channel> drawn;
        for (const auto& curve : page.curves) {
            drawn.push_back(curve.channel);
            // Each curve's colour comes from reportCurveColour for its channel.
            EXPECT_EQ(curve.colour, reportCurveColour(curve.channel));
        }
        EXPECT_EQ(drawn, c.curves);
        EXPECT_EQ(page.legend, c.legend);
    }
}

TEST(ReportLayout, CurvesJoinEverySampleInUnitsOfThePage) {
    Recording recording = recordingWith(9);
    ReportChoices choices = printedAt(kNoon);
    choices.channels.press(ChannelButton::AirT);
    for (std::size_t i = 0; i < 9; ++i) {
        recording.samples[i][AirT] = 10.0f * static_cast<float>(i); // 0 … 80 on a 0 … 100 axis
    }
    const ReportPage page = layoutReportPage(recording, choices, kA4);
    ASSERT_EQ(page.curves.size(), 1u);
    const auto& points = page.curves[0].points;
    ASSERT_EQ(points.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        // x steps by 720 / 8 = 90 per sample. A value of 10 × i on the 0 … 100 axis lifts y by 800
        // × 10 × i / 100 = 80 × i.
        EXPECT_EQ(points[static_cast<std::size_t>(i)], (PagePoint{-730 + 90 * i, 200 + 80 * i}));
    }
    EXPECT_EQ(page.curves[0].colour, (Rgb{55, 0, 0}));
}

TEST(ReportLayout, AnAxisWithoutARangeDrawsNoCurvesButTheRestOfThePage) {
    Recording recording = recordingWith(4);
    // Gain 0 makes both axis ends 0, so the value mapping has no range and gives nullopt. Every
    // curve is left out, while the labels and marks remain.
    recording.yAxis = {0, 0}; // a record can carry gain 0
    const ReportPage page = layoutReportPage(recording, printedAt(kNoon), kA4);
    EXPECT_TRUE(page.curves.empty());
    EXPECT_EQ(page.axisLabels.front().text, "0.0");
    EXPECT_EQ(page.timeMarks.size(), 5u);
}

TEST(ReportLayout, GridAndMasksSitAroundTheFrame) {
    const ReportPage page = layoutReportPage(recordingWith(2), printedAt(kNoon), kA4);
    ASSERT_EQ(page.grid.size(), 13u);
    // Ten horizontal lines, 80 apart from 280, run from the frame's right edge at -10 to -735.
    // Three vertical lines follow.
    for (int k = 0; k < 10; ++k) {
        const int y = 280 + 80 * k;
        EXPECT_EQ(page.grid[static_cast<std::size_t>(k)], (PageLine{{-10, y}, {-735, y}}));
    }
    EXPECT_EQ(page.grid[10], (PageLine{{-545, 200}, {-545, 1000}}));
    EXPECT_EQ(page.grid[11], (PageLine{{-360, 200}, {-360, 1000}}));
    EXPECT_EQ(page.grid[12], (PageLine{{-175, 200}, {-175, 1000}}));
    // The two masks span the extent's first two values. They cover from the frame top, 1000, up to
    // 1157, and from -12 up to the frame bottom, 200, hiding what is drawn outside the frame.
    EXPECT_EQ(page.masks[0], (PageRect{-805, 22, 1000, 1157}));
    EXPECT_EQ(page.masks[1], (PageRect{-805, 22, -12, 200}));
}

TEST(ReportLayout, OriginDropsOnlyAsFarAsTheTitleNeedsAndTheFooterAllows) {
    struct Case {
        int printableHeight;
        int drop;
    };
    // The cases fit min(80, max(0, 1120 − height)). So 1075 drops 45, while 1000 would need 120
    // and is held to 80.
    const Case cases[] = {{1144, 0}, {1120, 0}, {1075, 45}, {1000, 80}, {500, 80}};
    for (const auto& c : cases) {
        EXPECT_EQ(reportOriginDrop(c.printableHeight), c.drop) << c.printableHeight;
    }
}

} // namespace
} // namespace quelm::test
