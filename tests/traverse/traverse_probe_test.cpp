// Where each point of a plan puts the simulated meter's probe: on its line, as far from the
// centre as its fraction says, which is all the duct's profile depends on.

#include "core/traverse/section_geometry.h"
#include "core/traverse/traverse_probe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quelm {
namespace {

// Builds a plan for a 400 mm round duct or a 600 × 400 mm rectangular one. When planning fails,
// the test is marked failed and an empty plan comes back, so a caller's size check fails instead
// of indexing into nothing.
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

TEST(TraverseProbe, EachPointIsAsFarFromTheCentreAsItsFractionSays) {
    for (const int lines : {2, 3}) {
        const TraversePlan round = planOf(DuctShape::Round, TraverseMethod::LogLinear, lines);
        // Log-linear puts six points on each diameter: two diameters give 12 points and three give
        // 18.
        ASSERT_EQ(round.points.size(), static_cast<std::size_t>(6 * lines));
        for (std::size_t i = 0; i < round.points.size(); ++i) {
            const ProbeSpot spot = probeSpotOf(round, i);
            const SectionSpot drawn = sectionSpotOf(round, i);
            EXPECT_EQ(spot.shape, ProbeDuctShape::Round);
            // The probe must sit exactly where the section drawing puts the same point.
            EXPECT_DOUBLE_EQ(spot.x, drawn.x) << i;
            EXPECT_DOUBLE_EQ(spot.y, drawn.y) << i;
            // A fraction runs 0 to 1 along a diameter and the radius is 1, so the distance from
            // the centre is |2f − 1|. For example, f = 0.032 gives 0.936.
            EXPECT_NEAR(std::hypot(spot.x, spot.y), std::abs(2 * round.points[i].fraction - 1),
                        1e-12)
                << lines << " diameters, point " << i;
        }
    }
    const TraversePlan rectangle = planOf(DuctShape::Rectangular, TraverseMethod::EqualArea, 4);
    for (std::size_t i = 0; i < rectangle.points.size(); ++i) {
        const TraversePoint& point = rectangle.points[i];
        const ProbeSpot spot = probeSpotOf(rectangle, i);
        EXPECT_EQ(spot.shape, ProbeDuctShape::Rectangular);
        const double port = rectangle.lineFractions[static_cast<std::size_t>(point.line - 1)];
        // Only distances are compared, so either sign of x and y passes: x follows the line's port
        // position, and y follows the point's own fraction.
        EXPECT_NEAR(std::abs(spot.x), std::abs(2 * port - 1), 1e-12) << i;
        EXPECT_NEAR(std::abs(spot.y), std::abs(2 * point.fraction - 1), 1e-12) << i;
    }
}

} // namespace
} // namespace quelm
