// Where each point of a plan puts the probe, as the simulated meter is told it.

#include "core/traverse/traverse_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quelm {
namespace {

TraversePlan planOf(DuctShape shape, TraverseMethod method, int lines) {
    PlanRequest request;
    request.duct.shape = shape;
    request.duct.diameterMm = 400;
    request.duct.widthMm = 600;
    request.duct.heightMm = 400;
    request.method = method;
    request.lines = lines;
    Result<TraversePlan> plan = planTraverse(request);
    EXPECT_TRUE(plan.ok()) << plan.reason();
    return plan.ok() ? plan.value() : TraversePlan{};
}

TEST(TraverseProbe, EachPointLiesOnItsLineAtItsFraction) {
    const TraversePlan twoDiameters = planOf(DuctShape::Round, TraverseMethod::LogLinear, 2);
    const TraversePlan threeDiameters = planOf(DuctShape::Round, TraverseMethod::LogLinear, 3);
    const TraversePlan rectangle =
        planOf(DuctShape::Rectangular, TraverseMethod::LogTchebycheff, 5);
    const double cos60 = std::cos(std::numbers::pi / 3);
    const double sin60 = std::sin(std::numbers::pi / 3);
    struct Case {
        const char* what;
        const TraversePlan& plan;
        std::size_t point;
        ProbeSpot spot;
    };
    const Case cases[] = {
        {"first diameter, near wall", twoDiameters, 0, {ProbeDuctShape::Round, -0.936, 0.0}},
        {"first diameter, far side", twoDiameters, 4, {ProbeDuctShape::Round, 0.73, 0.0}},
        {"second diameter at 90 degrees", twoDiameters, 6, {ProbeDuctShape::Round, 0.0, -0.936}},
        {"second diameter at 60 degrees",
         threeDiameters,
         11,
         {ProbeDuctShape::Round, 0.936 * cos60, 0.936 * sin60}},
        {"third diameter at 120 degrees",
         threeDiameters,
         12,
         {ProbeDuctShape::Round, 0.936 * cos60, -0.936 * sin60}},
        {"first port, first point", rectangle, 0, {ProbeDuctShape::Rectangular, -0.852, -0.852}},
        {"second port, centre", rectangle, 7, {ProbeDuctShape::Rectangular, -0.424, 0.0}},
        {"last port, last point", rectangle, 24, {ProbeDuctShape::Rectangular, 0.852, 0.852}},
    };
    for (const Case& c : cases) {
        const ProbeSpot spot = probeSpotOf(c.plan, c.plan.points.at(c.point));
        EXPECT_EQ(spot.shape, c.spot.shape) << c.what;
        EXPECT_NEAR(spot.x, c.spot.x, 1e-9) << c.what;
        EXPECT_NEAR(spot.y, c.spot.y, 1e-9) << c.what;
    }
}

} // namespace
} // namespace quelm
