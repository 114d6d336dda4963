// "Fit": the Y axis that shows the values on screen whole, from the dialog's lists.

#include "core/realtime/y_axis_fit.h"

#include "support/recording_builder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quelm {
namespace {

// The default window covers the whole axis; axisWindow(0, 100, 0, 100) gives the same.
constexpr AxisWindow kFullView{};

TEST(YAxisFit, TheSmallestRangeThatHoldsTheValuesThenTheFirstOffsetListed) {
    struct Case {
        const char* name;
        ValueRange values;
        AxisWindow window;
        int gain; // the gain's and the offset's values, not their list positions
        int offset;
    };
    // An axis runs from offset × gain to (offset + 10) × gain, as shownValues shows. Take 25 to
    // 28: gain 1 reaches at most 15, and gain 2 at offset 0 reaches 20. Gain 2 at offset 5 spans
    // 10 to 30 and holds both values.
    const Case cases[] = {
        {"a flow of 870 CFM: 0 to 1000", {870, 870}, kFullView, 100, 0},
        {"values on the top and the bottom line are held", {0, 100}, kFullView, 10, 0},
        {"just beyond the top line", {0, 100.01}, kFullView, 20, 0},
        {"small values take gain 1", {3, 4}, kFullView, 1, 0},
        {"offset 0 wins a tie with offset 5", {50, 90}, kFullView, 10, 0},
        {"a raised bottom line when 0 does not hold", {25, 28}, kFullView, 2, 5},
        {"a bottom line below zero", {-10, 40}, kFullView, 5, -2},
        {"the lowest bottom line", {-50, 5}, kFullView, 10, -5},
        {"only negative values", {-4, -3}, kFullView, 1, -5},
        {"the largest gain", {0, 999999}, kFullView, 100000, 0},
        {"zoomed into the top half: the half on screen holds 870", {870, 870}, {0.5, 0.5}, 100, 0},
        {"zoomed into a band", {12, 14}, {0.1, 0.2}, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // fitYAxis returns list positions, which yGainAt and yOffsetAt turn into values.
        const Result<YAxisIndices> fit = fitYAxis(c.values, c.window);
        ASSERT_TRUE(fit) << fit.status().reason();
        const YScale scale{*yGainAt(fit.value().gain), *yOffsetAt(fit.value().offset)};
        EXPECT_EQ(scale, (YScale{c.gain, c.offset}));
        // In every case, the fitted axis seen through the window must hold both ends of the
        // values.
        const ValueRange shown = shownValues(scale, c.window);
        EXPECT_LE(shown.lowest, c.values.lowest);
        EXPECT_GE(shown.highest, c.values.highest);
    }
}

TEST(YAxisFit, SaysWhyNoAxisFits) {
    // 2e6 lies above (5 + 10) × 100000 = 1500000, the top of the largest axis. -600000 lies below
    // -5 × 100000, the lowest bottom line.
    const struct {
        const char* name;
        std::optional<ValueRange> values;
        const char* why;
    } cases[] = {
        {"no reading", std::nullopt, "No shown channel has a reading on screen."},
        {"above every axis", ValueRange{0, 2.0e6},
         "The values on screen, from 0.00 to 2000000.00, lie beyond every Y axis."},
        {"below every axis", ValueRange{-600000, 0},
         "The values on screen, from -600000.00 to 0.00, lie beyond every Y axis."},
    };
    for (const auto& c : cases) {
        const Result<YAxisIndices> fit = fitYAxis(c.values, kFullView);
        ASSERT_FALSE(fit) << c.name;
        EXPECT_EQ(fit.status().reason(), c.why) << c.name;
    }
}

TEST(YAxisFit, WindowsAndTheValuesTheyShow) {
    EXPECT_EQ(axisWindow(0, 100, 0, 100), kFullView);
    // A window is the start and the length of the visible stretch, as fractions of the axis. For
    // 30 to 55 on -20 to 80, the start is 50 / 100 = 0.5 and the length is 25 / 100 = 0.25.
    EXPECT_EQ(axisWindow(-20, 80, 30, 55), (AxisWindow{0.5, 0.25}));
    // A range of zero width falls back to the whole axis instead of dividing by zero.
    EXPECT_EQ(axisWindow(0, 0, 0, 0), kFullView) << "a damaged file's gain of 0";
    EXPECT_EQ(shownValues({10, -2}, kFullView), (ValueRange{-20, 80}));
    EXPECT_EQ(shownValues({10, -2}, {0.5, 0.25}), (ValueRange{30, 55}));
}

TEST(YAxisFit, PlottedRangeOfTheShownChannelsReadings) {
    Recording r = test::makeRecording(6, [](int s, Channel c) {
        if (c == IrT) {
            return 500.0f; // hidden below
        }
        if (s == 2) {
            return kNoData;
        }
        return c == AirT ? 20.04f + static_cast<float>(s) : 1.0f;
    });
    const auto storedAt = [&r](Channel c, int i) {
        return r.samples[static_cast<std::size_t>(i)][c];
    };
    GraphChannels shown;
    // IRT, held at 500, and the flows are hidden, so only AirT and AirV count.
    shown.irT = false;
    shown.flow = false;
    // AirT as plotted: rounded to a tenth; AirV 1.
    EXPECT_EQ(plottedRange(storedAt, {0, 6}, shown, r.units), (ValueRange{1.0, 25.0}));
    // With only samples 3 and 4, AirT's 24.04 gives a top of 24.0.
    EXPECT_EQ(plottedRange(storedAt, {3, 2}, shown, r.units), (ValueRange{1.0, 24.0}));
    EXPECT_EQ(plottedRange(storedAt, {2, 1}, shown, r.units), std::nullopt)
        << "a sample without readings";
    EXPECT_EQ(plottedRange(storedAt, {}, shown, r.units), std::nullopt) << "no sample";
    shown.irT = true;
    // Once IRT is shown, sample 2's only reading is its 500.
    EXPECT_EQ(plottedRange(storedAt, {2, 1}, shown, r.units), (ValueRange{500.0, 500.0}));
}

} // namespace
} // namespace quelm
