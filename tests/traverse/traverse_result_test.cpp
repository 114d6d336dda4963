// A traverse's readings made into its flow and uncertainty: each point's summary, and the
// results and budget of a worked example computed by hand.

#include "core/traverse/traverse_result.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quelm {
namespace {

TEST(TraversePoint, ItsValueIsTheMeanOfItsReadingsWithTheirSpread) {
    const std::vector<TraverseReading> steady = {{0, 5.0, 20.0}, {1, 5.2, 21.0}, {2, 5.4, 22.0}};
    const auto summary = summarizePoint(steady);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->count, 3);
    EXPECT_DOUBLE_EQ(summary->meanVelocityMps, 5.2);
    // The deviations are −0.2, 0 and 0.2; their squares sum to 0.08, and 0.08 / (3 − 1) = 0.04,
    // whose root is 0.2.
    EXPECT_NEAR(summary->standardDeviationMps, 0.2, 1e-12); // n − 1 in the divisor
    EXPECT_DOUBLE_EQ(summary->meanTemperatureC, 21.0);
    EXPECT_FALSE(summary->swingsTooMuch) << "a swing of 0.4 is 7.7 % of 5.2";

    struct Case {
        std::vector<TraverseReading> readings;
        bool retake;
    };
    // The swing is the largest reading minus the smallest, over the mean. The retake limit
    // therefore lies between 22 % and 26 %, and a single reading never swings.
    const Case swings[] = {
        {{{0, 4.0, 20}, {1, 5.0, 20}}, false}, // 1.0 of 4.5: 22 %
        {{{0, 4.0, 20}, {1, 5.2, 20}}, true},  // 1.2 of 4.6: 26 %
        {{{0, 3.0, 20}}, false},
    };
    for (const Case& c : swings) {
        EXPECT_EQ(summarizePoint(c.readings)->swingsTooMuch, c.retake);
    }
    // With no readings there is no summary at all, rather than a mean of zero.
    EXPECT_FALSE(summarizePoint({}));
    // With one reading, the n − 1 divisor would be zero; the spread is reported as 0 instead.
    EXPECT_EQ(summarizePoint(std::vector<TraverseReading>{{0, 3.0, 20}})->standardDeviationMps,
              0.0);
}

// A round duct of 400 mm (±2 mm) and four points of ten readings each:
//   values 5, 6, 7, 6 m/s, spreads 0.2, 0.3, 0.4, 0.3 m/s: v̄ = 6 m/s.
//   A = π·0.4²/4 = 0.125664 m²; Q = 0.753982 m³/s = 2714.34 m³/h = 753.98 L/s
//     = 1597.60 CFM = 45.239 CMM.
//   instrument ±(3 % + 0.1 m/s): (0.18 + 0.1)/√3 / 6 = 2.6943 %
//   repeatability √((0.04 + 0.09 + 0.16 + 0.09)/10) / 4 / 6 = 0.8122 %
//   method and profile 5 %; area 2·(2/√3)/400 = 0.5774 %
//   u_c = √(2.6943² + 0.8122² + 5² + 0.5774²) % = 5.7665 %; U = 11.533 %.
//   Shares of u_c²: 21.83 %, 1.98 %, 75.18 %, 1.00 %.
TEST(TraverseResults, AWorkedExample) {
    Duct duct;
    duct.shape = DuctShape::Round;
    duct.diameterMm = 400;
    UncertaintyInputs inputs;
    inputs.dimensionToleranceMm = 2;
    const std::vector<PointValue> points = {
        {5.0, 0.2, 10, 20.0}, {6.0, 0.3, 10, 21.0}, {7.0, 0.4, 10, 22.0}, {6.0, 0.3, 10, {}}};
    const Result<TraverseResult> result = computeTraverse(duct, points, inputs);
    ASSERT_TRUE(result.ok()) << result.reason();
    EXPECT_EQ(result->points, 4);
    EXPECT_DOUBLE_EQ(result->meanVelocityMps, 6.0);
    EXPECT_NEAR(result->areaM2, 0.125664, 1e-6);
    EXPECT_NEAR(result->flowM3s, 0.753982, 1e-6);
    EXPECT_NEAR(result->flowM3h, 2714.34, 0.01);
    EXPECT_NEAR(result->flowLs, 753.98, 0.01);
    EXPECT_NEAR(result->flowCfm, 1597.60, 0.01);
    EXPECT_NEAR(result->flowCmm, 45.239, 0.001);
    ASSERT_TRUE(result->meanTemperatureC);
    EXPECT_DOUBLE_EQ(*result->meanTemperatureC, 21.0) << "over the points that have one";
    EXPECT_NEAR(result->combinedRelative, 0.057665, 1e-6);
    EXPECT_NEAR(result->expandedRelative, 0.11533, 1e-5);
    // The budget's terms are fractions, not percentages, and come in this order.
    const double relatives[] = {0.026943, 0.008122, 0.05, 0.005774};
    // Each share is its term squared over u_c². For method and profile: 0.05² / 0.057665² = 0.0025
    // / 0.0033252 = 0.7518.
    const double shares[] = {0.2183, 0.0198, 0.7518, 0.0100};
    const char* names[] = {"instrument", "repeatability", "method and profile", "area"};
    ASSERT_EQ(result->budget.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(result->budget[i].name, names[i]);
        EXPECT_NEAR(result->budget[i].relative, relatives[i], 1e-6) << names[i];
        EXPECT_NEAR(result->budget[i].share, shares[i], 1e-4) << names[i];
    }
}

TEST(TraverseResults, ARectangularDuctsAreaAndItsTolerance) {
    Duct duct;
    duct.shape = DuctShape::Rectangular;
    duct.widthMm = 600;
    duct.heightMm = 400;
    UncertaintyInputs inputs;
    inputs.dimensionToleranceMm = 3;
    // With the method and the instrument set to zero, and one point with no spread, only the
    // area's tolerance is left in the budget.
    inputs.methodRelative = 0;
    inputs.instrument = {0, 0};
    const std::vector<PointValue> points = {{4.0, 0.0, 1, {}}};
    const Result<TraverseResult> result = computeTraverse(duct, points, inputs);
    ASSERT_TRUE(result.ok());
    EXPECT_DOUBLE_EQ(result->areaM2, 0.24);
    // √((√3/600)² + (√3/400)²): the area alone.
    EXPECT_NEAR(result->combinedRelative, std::hypot(1.7320508 / 600, 1.7320508 / 400), 1e-7);
    // No point carries a temperature, so the result states none.
    EXPECT_FALSE(result->meanTemperatureC);
}

TEST(TraverseResults, NothingToStateWithoutPointsOrFlow) {
    Duct duct;
    duct.diameterMm = 400;
    // An empty list of points is refused with a reason, not given a zero flow.
    EXPECT_EQ(computeTraverse(duct, {}, {}).reason(), "No point has been taken yet.");
    const std::vector<PointValue> still = {{0.0, 0.0, 1, {}}};
    // A mean of exactly 0 is refused too: the flow must be strictly above zero.
    EXPECT_EQ(computeTraverse(duct, still, {}).reason(),
              "The mean velocity is not above 0: there is no flow to state.");
}

} // namespace
} // namespace quelm
