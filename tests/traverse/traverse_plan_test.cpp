// The points of a traverse: every tabled method against its published positions, the
// equal-area centroids, the rules that choose a count, insertion depths, the wall rule and
// the straight-run warnings; what cannot be planned is refused with a reason.

#include "core/traverse/traverse_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quelm {
namespace {

// The port offset defaults to 0, so depths are measured from the inside wall.
Duct roundDuct(double diameterMm, double offsetMm = 0.0) {
    Duct duct;
    duct.shape = DuctShape::Round;
    duct.diameterMm = diameterMm;
    duct.portOffsetMm = offsetMm;
    return duct;
}

Duct rectangularDuct(double widthMm, double heightMm) {
    Duct duct;
    duct.shape = DuctShape::Rectangular;
    duct.widthMm = widthMm;
    duct.heightMm = heightMm;
    return duct;
}

// Points and lines are left empty unless given, so the planner chooses them by its rules.
PlanRequest request(Duct duct, TraverseMethod method, std::optional<int> points = {},
                    std::optional<int> lines = {}) {
    PlanRequest r;
    r.duct = duct;
    r.method = method;
    r.points = points;
    r.lines = lines;
    return r;
}

// The fractions are gathered in plan order, which the tables list from the near wall outward.
std::vector<double> fractionsOfLine(const TraversePlan& plan, int line) {
    std::vector<double> fractions;
    for (const TraversePoint& point : plan.points) {
        if (point.line == line) {
            fractions.push_back(point.fraction);
        }
    }
    return fractions;
}

// The tolerance of 0.0005 matches the three-decimal precision of the tabled positions.
void expectFractions(const std::vector<double>& seen, const std::vector<double>& expected) {
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i], expected[i], 0.0005) << "point " << i + 1;
    }
}

// Only the points per line are requested. The number of lines is the planner's, and every line
// must carry the tabled fractions.
TEST(TraversePlan, TabledMethodsPlaceTheirPublishedPositions) {
    struct Case {
        const char* name;
        Duct duct;
        TraverseMethod method;
        int points;
        std::vector<double> fractions;
    };
    // The equal-area centroid of annulus i of n lies at radius √((2i − 1)/(2n)). For i = 4 and n =
    // 4 that is √(7/8) ≈ 0.935, which is (1 − 0.935)/2 ≈ 0.032 of the diameter from the wall.
    // Rectangular equal-area cells of four have their centres at (2k − 1)/8.
    const Case cases[] = {
        {"round log-linear 6",
         roundDuct(400),
         TraverseMethod::LogLinear,
         6,
         {.032, .135, .321, .679, .865, .968}},
        {"round log-linear 8",
         roundDuct(400),
         TraverseMethod::LogLinear,
         8,
         {.021, .117, .184, .345, .655, .816, .883, .979}},
        {"round log-linear 10",
         roundDuct(400),
         TraverseMethod::LogLinear,
         10,
         {.019, .077, .153, .217, .361, .639, .783, .847, .923, .981}},
        {"round log-Tchebycheff 6",
         roundDuct(400),
         TraverseMethod::LogTchebycheff,
         6,
         {.032, .137, .312, .688, .863, .968}},
        {"round log-Tchebycheff 8",
         roundDuct(400),
         TraverseMethod::LogTchebycheff,
         8,
         {.024, .100, .194, .334, .666, .806, .900, .976}},
        {"rectangular log-Tchebycheff 5",
         rectangularDuct(600, 400),
         TraverseMethod::LogTchebycheff,
         5,
         {.074, .288, .500, .712, .926}},
        {"rectangular log-Tchebycheff 6",
         rectangularDuct(600, 400),
         TraverseMethod::LogTchebycheff,
         6,
         {.061, .235, .437, .563, .765, .939}},
        {"rectangular log-Tchebycheff 7",
         rectangularDuct(600, 400),
         TraverseMethod::LogTchebycheff,
         7,
         {.053, .203, .366, .500, .634, .797, .947}},
        // EPA Method 1's table: the centroids of 4 equal annuli on each radius.
        {"round equal-area 8",
         roundDuct(1000),
         TraverseMethod::EqualArea,
         8,
         {.032, .105, .194, .323, .677, .806, .895, .968}},
        {"rectangular equal-area 4",
         rectangularDuct(600, 600),
         TraverseMethod::EqualArea,
         4,
         {.125, .375, .625, .875}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<TraversePlan> plan = planTraverse(request(c.duct, c.method, c.points));
        ASSERT_TRUE(plan.ok()) << plan.reason();
        EXPECT_EQ(plan->pointsPerLine, c.points);
        for (int line = 1; line <= plan->lines; ++line) {
            expectFractions(fractionsOfLine(plan.value(), line), c.fractions);
        }
    }
}

// The number of lines follows the width and the points per line follow the height. At 800 × 400
// the 800 mm width gives 6 lines and the 400 mm height gives 5 points. Equal-area cells of at most
// 150 mm turn 600 × 310 into 600/150 = 4 lines and 310/150 ≈ 2.07, rounded up to 3 points. Never
// fewer than 2 cells are used a side.
TEST(TraversePlan, TheRulesChooseTheCountsLeftOut) {
    struct Case {
        const char* name;
        Duct duct;
        TraverseMethod method;
        int lines;
        int pointsPerLine;
    };
    const Case cases[] = {
        {"round log-linear: 2 diameters of 6", roundDuct(400), TraverseMethod::LogLinear, 2, 6},
        {"round equal-area: 2 diameters of 10", roundDuct(400), TraverseMethod::EqualArea, 2, 10},
        {"sides under 760 mm: 5 by 5", rectangularDuct(700, 400), TraverseMethod::LogTchebycheff, 5,
         5},
        {"760 to 915 mm: 6 across", rectangularDuct(800, 400), TraverseMethod::LogTchebycheff, 6,
         5},
        {"over 915 mm: 7 deep", rectangularDuct(600, 1000), TraverseMethod::LogTchebycheff, 5, 7},
        {"cells of 150 mm at most", rectangularDuct(600, 310), TraverseMethod::EqualArea, 4, 3},
        {"at least 2 cells a side", rectangularDuct(100, 100), TraverseMethod::EqualArea, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<TraversePlan> plan = planTraverse(request(c.duct, c.method));
        ASSERT_TRUE(plan.ok()) << plan.reason();
        EXPECT_EQ(plan->lines, c.lines);
        EXPECT_EQ(plan->pointsPerLine, c.pointsPerLine);
        EXPECT_EQ(plan->points.size(), static_cast<std::size_t>(c.lines * c.pointsPerLine));
    }
}

TEST(TraversePlan, DepthsAreTheOffsetPlusTheFractionOfTheInsideDimension) {
    const Result<TraversePlan> plan =
        planTraverse(request(roundDuct(400, 25), TraverseMethod::LogLinear, 6, 3));
    ASSERT_TRUE(plan.ok()) << plan.reason();
    ASSERT_EQ(plan->points.size(), 18u);
    const TraversePoint& first = plan->points.front();
    EXPECT_EQ(first.line, 1);
    EXPECT_EQ(first.index, 1);
    EXPECT_DOUBLE_EQ(first.depthMm, 25 + 0.032 * 400); // 37.8 mm
    EXPECT_NEAR(first.depthIn(), 37.8 / 25.4, 1e-12);
    EXPECT_EQ(plan->points.back().line, 3);
    EXPECT_DOUBLE_EQ(plan->points.back().depthMm, 25 + 0.968 * 400);
}

TEST(TraversePlan, EqualAreaPointsNearAWallMoveOutTo25mmAndAreMarked) {
    // 24 points across 300 mm: the outermost centroid lies 3.1 mm from the wall.
    const Result<TraversePlan> plan =
        planTraverse(request(roundDuct(300, 10), TraverseMethod::EqualArea, 24, 2));
    ASSERT_TRUE(plan.ok()) << plan.reason();
    const TraversePoint& nearWall = plan->points.front();
    EXPECT_TRUE(nearWall.movedFromWall);
    EXPECT_DOUBLE_EQ(nearWall.depthMm, 10 + kClosestToWallMm);
    const TraversePoint& farWall = plan->points[23];
    EXPECT_TRUE(farWall.movedFromWall);
    EXPECT_DOUBLE_EQ(farWall.depthMm, 10 + 300 - kClosestToWallMm);
    EXPECT_FALSE(plan->points[11].movedFromWall) << "the centre's points stay";
    // The outer four centroids of each side lie 3.2, 9.7, 16.5 and 23.8 mm from the wall: all
    // move to the same 25 mm, which is said.
    ASSERT_EQ(plan->warnings.size(), 1u);
    EXPECT_EQ(plan->warnings[0],
              "Moved out from the wall, 8 points of each line share their spot with another "
              "and count more than once: the duct is small for this many points; fewer points "
              "measure it as well.");
    // With 8 points, each side has a single centroid within 25 mm of its wall, about 9.7 mm out,
    // so no two points can share a spot and no warning is expected.
    const Result<TraversePlan> fewer =
        planTraverse(request(roundDuct(300, 10), TraverseMethod::EqualArea, 8, 2));
    ASSERT_TRUE(fewer.ok());
    EXPECT_TRUE(fewer->warnings.empty());

    // Log-linear's first point at 0.019·300 = 5.7 mm lies inside 25 mm, yet it keeps its place.
    const Result<TraversePlan> logLinear =
        planTraverse(request(roundDuct(300), TraverseMethod::LogLinear, 10, 2));
    ASSERT_TRUE(logLinear.ok());
    EXPECT_FALSE(logLinear->points.front().movedFromWall) << "only the equal-area rule moves";
}

// Runs are measured in diameters of 400 mm. 3000 mm is 7.5, which is enough. 2000 mm is 5.0, under
// the preferred 7.5. 600 mm is 1.5, under 2.0. 80 mm is 0.2, under 0.5. The plan is still made in
// every case.
TEST(TraversePlan, ShortStraightRunsAreSaidNotRefused) {
    struct Case {
        double upstreamMm;
        double downstreamMm;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {3000, 1200, {}},
        {2000,
         1200,
         {"The straight run before the plane is 5.0 diameters; at least 7.5 are preferred."}},
        {600,
         80,
         {"The straight run before the plane is 1.5 diameters, less than 2.0: the result is "
          "doubtful.",
          "The straight run after the plane is 0.2 diameters, less than 0.5: the result is "
          "doubtful."}},
    };
    for (const Case& c : cases) {
        Duct duct = roundDuct(400);
        duct.upstreamMm = c.upstreamMm;
        duct.downstreamMm = c.downstreamMm;
        const Result<TraversePlan> plan = planTraverse(request(duct, TraverseMethod::LogLinear));
        ASSERT_TRUE(plan.ok()) << plan.reason();
        EXPECT_EQ(plan->warnings, c.warnings) << c.upstreamMm;
    }
    // A rectangular duct counts in its hydraulic diameter: 2·600·400/1000 = 480 mm.
    EXPECT_DOUBLE_EQ(hydraulicDiameterMm(rectangularDuct(600, 400)), 480.0);
}

// Each refusal must match its reason word for word.
TEST(TraversePlan, WhatCannotBePlannedIsRefusedWithAReason) {
    struct Case {
        const char* name;
        PlanRequest request;
        const char* reason;
    };
    const Case cases[] = {
        {"no diameter", request(roundDuct(0), TraverseMethod::LogLinear),
         "The inside dimensions must be numbers above 0."},
        {"a count the method lacks", request(roundDuct(400), TraverseMethod::LogTchebycheff, 10),
         "The log-Tchebycheff method has 6 or 8 points per diameter, not 10."},
        {"log-linear in a rectangle", request(rectangularDuct(600, 400), TraverseMethod::LogLinear),
         "The log-linear method is for round ducts; a rectangular duct takes log-Tchebycheff "
         "or equal-area."},
        {"an odd equal-area count", request(roundDuct(400), TraverseMethod::EqualArea, 7),
         "The equal-area method takes an even number of points per diameter, from 4 to 24."},
        {"four diameters", request(roundDuct(400), TraverseMethod::LogLinear, 6, 4),
         "A round duct is traversed along 2 diameters at 90 degrees or 3 at 60, not 4."},
        {"a negative offset", request(roundDuct(400, -1), TraverseMethod::LogLinear),
         "The port offset must be a number of at least 0."},
    };
    for (const Case& c : cases) {
        const Result<TraversePlan> plan = planTraverse(c.request);
        ASSERT_FALSE(plan.ok()) << c.name;
        EXPECT_EQ(plan.reason(), c.reason) << c.name;
    }
}

} // namespace
} // namespace quelm
