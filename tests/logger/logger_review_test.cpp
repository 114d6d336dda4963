// What the "Graph" window shows of its record, for its statistics and its Fit: the samples
// on screen, their figures, the fitted axis and the marks of curves that leave the plot.

#include "core/logger/logger_review.h"

#include "core/realtime/y_axis_fit.h"
#include "support/recording_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace quelm {
namespace {

// The window's client area: plot 321..885 x 90..537 (W 564, H 447).
const LoggerPlotRect kPlot = loggerPlotRect(946, 598);

// A review showing one record, laid out as the window's paint lays it out.
struct Review {
    explicit Review(int count, const std::function<float(int, Channel)>& value) {
        review.shown() = test::makeRecording(count, value);
        review.flags().recordPending = true;
        (void)review.appendPending();
        layOut();
    }
    void layOut() {
        review.layout().computeLevel0(review.shown(), kPlot);
        review.layout().deriveLevels(review.zoom());
        (void)review.zoom().firstVisible(review.layout());
    }
    void drag(PlotPoint a, PlotPoint b) {
        review.zoom().buttonDown(a, kPlot);
        (void)review.zoom().dragTo(b, kPlot);
        ASSERT_TRUE(review.zoom().buttonUp(b, review.layout(), false).repaint);
        layOut();
    }
    LoggerReview review;
};

float counting(int s, Channel) {
    return static_cast<float>(s);
}

TEST(LoggerReviewOnScreen, VisibleSamplesFollowTheZoomAndTheScroll) {
    Review r(101, counting);
    EXPECT_EQ(r.review.visibleSamples(), (SampleSpan{0, 101}));
    // The rectangle from sample 25 to sample 50 (5.64 pixels apart at level 0).
    r.drag({321 + 141, 90 + 100}, {321 + 282, 90 + 200});
    EXPECT_EQ(r.review.visibleSamples(), (SampleSpan{25, 26}));
    EXPECT_DOUBLE_EQ(r.review.visibleStatistics().channels[AirT].mean, 37.5);
    // The thumb at 35 shows sample 34 first.
    r.review.zoom().scroll(true, 35);
    EXPECT_EQ(r.review.visibleSamples(), (SampleSpan{34, 26}));
    r.review.zoom().undoZoom();
    EXPECT_EQ(r.review.visibleSamples(), (SampleSpan{0, 101}));
    r.review.close();
    EXPECT_EQ(r.review.visibleSamples(), SampleSpan{}) << "nothing listed";
}

TEST(LoggerReviewOnScreen, FitHoldsTheShownChannelsOnScreen) {
    // AirT 20 to 29.9, the flows at 870; IRT without a reading.
    Review r(100, [](int s, Channel c) {
        switch (describe(c).quantity) {
        case Quantity::Flow:
            return 870.0f;
        case Quantity::Temperature:
            return c == IrT ? kNoData : 20.0f + static_cast<float>(s) / 10.0f;
        case Quantity::Velocity:
            break;
        }
        return 2.0f;
    });
    Result<YAxisIndices> fit = r.review.yAxisFit();
    ASSERT_TRUE(fit);
    EXPECT_EQ(yScaleFromIndices(fit.value()), (YScale{100, 0}));
    r.review.show().press(ChannelButton::AirT);
    fit = r.review.yAxisFit();
    ASSERT_TRUE(fit);
    EXPECT_EQ(yScaleFromIndices(fit.value()), (YScale{2, 5})) << "20 .. 29.9 in 10 .. 30";
    r.review.show().press(ChannelButton::IrT);
    EXPECT_FALSE(r.review.yAxisFit()) << "no reading to fit";
}

TEST(LoggerReviewOnScreen, AZoomedFitHoldsTheValuesInThePartOnScreen) {
    Review r(100, [](int, Channel c) { return c == AirT ? 50.0f : kNoData; });
    // The band from y 190 to 290 shows 100 x 247 / 447 to 100 x 347 / 447 of 0..100.
    r.drag({321 + 141, 90 + 100}, {321 + 282, 90 + 200});
    const Result<YAxisIndices> fit = r.review.yAxisFit();
    ASSERT_TRUE(fit);
    r.review.applyYAxis(fit.value());
    r.layOut();
    const int level = r.review.shownLevel();
    EXPECT_LE(r.review.layout().gridValue(0, level), 50.0f);
    EXPECT_GE(r.review.layout().gridValue(kTopGridLine, level), 50.0f);
    EXPECT_EQ(r.review.shown().yAxis, (YAxis{10, -2})) << "the band shows 35.3 .. 57.6";
}

TEST(LoggerReviewOnScreen, EdgeMarksOfReadingsAboveAndBelowThePlot) {
    // On the axis 0..100: AirT above from sample 50 on, AirV below zero never (no reading),
    // CFM below at sample 0 only (a flow of 0 lies on the bottom line, -20 is none).
    Review r(101, [](int s, Channel c) {
        switch (c) {
        case AirT:
            return s >= 50 ? 150.0f : 50.0f;
        case AirV:
            return -1.0f;
        case Cfm:
            return s == 0 ? 0.0f : 50.0f;
        default:
            return kNoData;
        }
    });
    r.review.shown().yAxis = {10, 2}; // 20 .. 120: CFM's 0 lies below
    r.layOut();
    EdgeMarks marks;
    r.review.layout().noteEdgeMarks(marks, r.review.shown(), r.review.show(), 0, 0);
    int airT = 0;
    int cfm = 0;
    for (const EdgeMark& mark : marks.marks()) {
        if (mark.channel == AirT) {
            ++airT;
            EXPECT_EQ(mark.edge, PlotEdge::Top);
            EXPECT_GE(mark.x, 282 - kEdgeMarkSlotWidth) << "from sample 50 on";
        } else {
            ASSERT_EQ(mark.channel, Cfm);
            ++cfm;
            EXPECT_EQ(mark, (EdgeMark{Cfm, PlotEdge::Bottom, 6, 0}));
        }
    }
    // Samples 50 to 100 lie at columns 282 to 564: slots 23 to 46, the plot's last column
    // counting as the one before it.
    EXPECT_EQ(airT, 46 - 23 + 1);
    EXPECT_EQ(cfm, 1);
}

} // namespace
} // namespace quelm
