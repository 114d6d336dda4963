// A traverse as it is worked: the dwell that gathers a point's readings, what each action
// does to a point and to the results, and where points lie in the drawn cross-section.

#include "core/traverse/point_dwell.h"
#include "core/traverse/section_geometry.h"
#include "core/traverse/traverse_job.h"
#include "core/traverse/traverse_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace quelm {
namespace {

using namespace std::chrono_literals;

ChannelValues meterShows(float velocity, float temperature) {
    ChannelValues values = kNoReadings;
    values[AirV] = velocity;
    values[AirT] = temperature;
    return values;
}

// The dwell runs 10 s from t0 and keeps only readings that carry both a velocity and a temperature
// and arrive before it ends. Each reading refused for a missing channel is counted as missed.
TEST(PointDwell, KeepsTheReadingsOfItsTimeAndCountsDown) {
    const PointDwell::Clock::time_point t0{};
    PointDwell dwell(10s, t0);
    EXPECT_EQ(dwell.secondsLeft(t0), 10);
    // At 9.1 s, 0.9 s remain, and the countdown reports that as 1.
    EXPECT_EQ(dwell.secondsLeft(t0 + 9100ms), 1) << "a countdown rounds up";
    EXPECT_TRUE(dwell.add(meterShows(5.0f, 20.0f), 100, t0 + 1s));
    EXPECT_FALSE(dwell.add(meterShows(kNoData, 20.0f), 101, t0 + 2s)) << "no velocity";
    EXPECT_FALSE(dwell.add(meterShows(5.0f, kNoData), 102, t0 + 3s)) << "no temperature";
    EXPECT_TRUE(dwell.add(meterShows(6.0f, 22.0f), 103, t0 + 9999ms));
    // The dwell ends exactly at 10 s, so a reading at 9999 ms still counts and one at 10 s does
    // not.
    EXPECT_FALSE(dwell.finished(t0 + 9999ms));
    EXPECT_TRUE(dwell.finished(t0 + 10s));
    EXPECT_EQ(dwell.secondsLeft(t0 + 11s), 0);
    EXPECT_FALSE(dwell.add(meterShows(7.0f, 20.0f), 110, t0 + 10s)) << "after the dwell";

    // Only the two readings that lacked a channel count as missed. The one refused for arriving
    // after the dwell does not add to the count.
    EXPECT_EQ(dwell.missed(), 2);
    ASSERT_EQ(dwell.readings().size(), 2u);
    EXPECT_EQ(dwell.readings()[1].time, 103);
    // The means come from the two kept readings: velocities 5 and 6 give 5.5, and temperatures 20
    // and 22 give 21.
    EXPECT_DOUBLE_EQ(dwell.summary()->meanVelocityMps, 5.5);
    EXPECT_DOUBLE_EQ(dwell.summary()->meanTemperatureC, 21.0);
}

// A 400 mm round duct, log-linear, 6 points on each of 2 diameters gives 12 points. EXPECT is used
// rather than ASSERT because gtest's fatal assertions cannot sit in a function that returns a
// value.
TraverseJob smallRoundJob() {
    PlanRequest request;
    request.duct.diameterMm = 400.0;
    request.method = TraverseMethod::LogLinear;
    request.points = 6;
    request.lines = 2;
    Result<TraverseJob> job = startTraverseJob(request, UncertaintyInputs{}, TraverseNotes{});
    EXPECT_TRUE(job) << job.reason();
    return job.value();
}

// The readings sit at times 0, 1 and 2 with velocities v − 0.1, v and v + 0.1, so every dwell
// built from them has a mean velocity of v and a mean temperature of 21.
std::vector<TraverseReading> readingsAt(double velocity) {
    return {{0, velocity - 0.1, 20.0}, {1, velocity, 21.0}, {2, velocity + 0.1, 22.0}};
}

TEST(TraverseJob, EachActionLeavesThePointAndTheResultsAsATechnicianExpects) {
    TraverseJob job = smallRoundJob();
    ASSERT_EQ(job.points.size(), 12u);
    EXPECT_EQ(nextPendingPoint(job), 0u);
    // A job with no taken or hand-entered point gives no result.
    EXPECT_FALSE(computeJob(job)) << "no point counts yet";

    acceptPoint(job, 0, readingsAt(4.0));
    acceptPoint(job, 1, readingsAt(9.0));
    retakePoint(job, 1); // the 9.0 dwell is set aside, kept
    EXPECT_EQ(job.points[1].state, PointState::Pending);
    // setAside keeps one dwell per retake. Its element [1] is the middle reading of the 9.0 dwell.
    ASSERT_EQ(job.points[1].setAside.size(), 1u);
    EXPECT_DOUBLE_EQ(job.points[1].setAside[0][1].velocityMps, 9.0);
    acceptPoint(job, 1, readingsAt(6.0));
    EXPECT_EQ(pointStateText(job.points[1]), "taken (retaken)");
    skipPoint(job, 2, "blocked by a damper");
    EXPECT_EQ(pointStateText(job.points[2]), "skipped: blocked by a damper");
    enterPointByHand(job, 3, 5.0);

    // The search includes its start index. From 2 it passes the skipped point 2 and the
    // hand-entered point 3 and stops at 4. From 11 it stops at 11 itself, which is still pending.
    EXPECT_EQ(nextPendingPoint(job, 2), 4u);
    EXPECT_EQ(nextPendingPoint(job, 11), 11u);
    // Point 1 counts once as taken despite its retake. With points 0 and 1 taken, 2 skipped and 3
    // by hand, 8 of the 12 remain pending.
    const PointCounts counts = countPoints(job);
    EXPECT_EQ(counts.taken, 2);
    EXPECT_EQ(counts.skipped, 1);
    EXPECT_EQ(counts.manual, 1);
    EXPECT_EQ(counts.pending, 8);

    // Taken 4.0 and 6.0, by hand 5.0: the skipped and pending points do not count.
    const Result<TraverseResult> result = computeJob(job);
    ASSERT_TRUE(result) << result.reason();
    // Three points count, and (4 + 6 + 5) / 3 = 5. The temperature averages only the two taken
    // points, so it stays at 21.
    EXPECT_EQ(result.value().points, 3);
    EXPECT_DOUBLE_EQ(result.value().meanVelocityMps, 5.0);
    EXPECT_DOUBLE_EQ(*result.value().meanTemperatureC, 21.0) << "the hand entry has none";

    // Once every pending point is taken, no pending point is left for the search to return.
    for (std::size_t k = 0; k < job.points.size(); ++k) {
        if (job.points[k].state == PointState::Pending) {
            acceptPoint(job, k, readingsAt(5.0));
        }
    }
    EXPECT_FALSE(nextPendingPoint(job));
}

// Each case breaks one figure, and the problem text must contain the case's word. Negative
// accuracy parts, a method share of 1.0 or NaN, a negative tolerance, and dwells of 0 or 601 s are
// all refused. The defaults with the default dwell give no problem.
TEST(TraverseJob, RefusesFiguresThatMakeNoSenseWithAReason) {
    struct Case {
        double percent;
        double offset;
        double method;
        double tolerance;
        int dwell;
        const char* says;
    };
    const Case cases[] = {
        {-1, 0.1, 0.05, 1, 10, "accuracy"},
        {3, -0.1, 0.05, 1, 10, "accuracy"},
        {3, 0.1, 1.0, 1, 10, "method"},
        {3, 0.1, 0.05, -1, 10, "tolerance"},
        {3, 0.1, 0.05, 1, 0, "dwell"},
        {3, 0.1, 0.05, 1, 601, "dwell"},
        {3, 0.1, std::numeric_limits<double>::quiet_NaN(), 1, 10, "method"},
    };
    for (const Case& c : cases) {
        UncertaintyInputs inputs;
        // The instrument's accuracy is set as a percentage and an offset, in that order.
        inputs.instrument = {c.percent, c.offset};
        inputs.methodRelative = c.method;
        inputs.dimensionToleranceMm = c.tolerance;
        const auto problem = uncertaintyInputsProblem(inputs, c.dwell);
        ASSERT_TRUE(problem) << c.says;
        EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
    }
    EXPECT_FALSE(uncertaintyInputsProblem(UncertaintyInputs{}, kDefaultDwellSeconds));
}

TEST(SectionGeometry, PointsLieOnTheirLinesFromThePort) {
    TraverseJob round = smallRoundJob();
    // Line 1 enters at the top, line 2 a quarter turn on; fraction f lies 2f − 1 of the radius
    // from the centre along its line.
    const SectionLine first = sectionLine(round.plan, 1);
    EXPECT_NEAR(first.port.x, 0.0, 1e-12);
    EXPECT_NEAR(first.port.y, -1.0, 1e-12);
    const SectionLine second = sectionLine(round.plan, 2);
    EXPECT_NEAR(std::hypot(second.port.x, second.port.y), 1.0, 1e-12);
    EXPECT_NEAR(first.port.x * second.port.x + first.port.y * second.port.y, 0.0, 1e-12);
    for (std::size_t k = 0; k < round.plan.points.size(); ++k) {
        const SectionSpot spot = sectionSpotOf(round.plan, k);
        EXPECT_NEAR(std::hypot(spot.x, spot.y), std::abs(2 * round.plan.points[k].fraction - 1),
                    1e-12);
    }

    // In a rectangle, x is the line's across fraction and y the point's depth fraction, each
    // mapped from 0..1 to −1..1. Lines are numbered from 1, so the line number is reduced by one
    // to index lineFractions.
    PlanRequest request;
    request.duct.shape = DuctShape::Rectangular;
    request.duct.widthMm = 600;
    request.duct.heightMm = 400;
    request.method = TraverseMethod::LogTchebycheff;
    const Result<TraversePlan> plan = planTraverse(request);
    ASSERT_TRUE(plan) << plan.reason();
    for (std::size_t k = 0; k < plan.value().points.size(); ++k) {
        const TraversePoint& point = plan.value().points[k];
        const SectionSpot spot = sectionSpotOf(plan.value(), k);
        EXPECT_NEAR(spot.x,
                    2 * plan.value().lineFractions[static_cast<std::size_t>(point.line - 1)] - 1,
                    1e-12);
        EXPECT_NEAR(spot.y, 2 * point.fraction - 1, 1e-12);
    }
}

// The depth text gives millimetres to one place and inches to two: 50.8 / 25.4 = 2.00.
TEST(TraverseText, TheRoundLogLinearSetCarriesBothItsNames) {
    const std::string label = methodLabel(DuctShape::Round, TraverseMethod::LogLinear);
    EXPECT_NE(label.find("Log-linear"), std::string::npos);
    EXPECT_NE(label.find("log-Tchebycheff in ASHRAE 111"), std::string::npos);
    EXPECT_EQ(methodLabel(DuctShape::Round, TraverseMethod::LogTchebycheff),
              "Log-Tchebycheff (ISO 3966)");
    EXPECT_EQ(depthText(50.8), "50.8 mm (2.00 in)");
}

TEST(TraverseText, EachPointsRowAsTheTableAndTheReportShowIt) {
    TraverseJob job = smallRoundJob();
    acceptPoint(job, 0, readingsAt(4.0));
    // Point 1's velocities 3 and 5 give a mean of 4 and a sample standard deviation of √2 ≈ 1.41
    // (divided by n − 1). Point 0's 3.9, 4.0 and 4.1 give 0.10.
    acceptPoint(job, 1, {{0, 3.0, 20.0}, {1, 5.0, 22.0}});
    skipPoint(job, 2, "strut");
    enterPointByHand(job, 3, 5.25);
    struct Case {
        std::size_t index;
        std::vector<std::string> cells;
    };
    // Depths: 0.032, 0.135, 0.321, 0.679 of 400 mm; the duct's port offset is 0.
    const Case cases[] = {
        {0, {"1", "1", "1", "12.8", "3", "4.00", "0.10", "21.0", "taken"}},
        {1, {"2", "1", "2", "54.0", "2", "4.00", "1.41", "21.0", "taken, swings"}},
        {2, {"3", "1", "3", "128.4", "", "", "", "", "skipped: strut"}},
        {3, {"4", "1", "4", "271.6", "", "5.25", "", "", "entered by hand"}},
        {4, {"5", "1", "5", "346.0", "", "", "", "", "pending"}},
    };
    // Skipped and pending rows show only their number, line, index and depth. The hand entry also
    // shows its velocity, but no count, deviation or temperature.
    for (const Case& c : cases) {
        const PointRow row = pointRow(job, c.index);
        EXPECT_EQ((std::vector<std::string>{row.number, row.line, row.index, row.depthMm, row.count,
                                            row.meanVelocity, row.standardDeviation,
                                            row.temperature, row.state}),
                  c.cells);
    }

    // A 300 mm equal-area traverse with 24 points puts its outermost centroid about 3 mm from the
    // wall. The point moves to 25 mm, and its depth is marked with an asterisk.
    PlanRequest small;
    small.duct.diameterMm = 300;
    small.method = TraverseMethod::EqualArea;
    small.points = 24;
    const Result<TraverseJob> moved = startTraverseJob(small, UncertaintyInputs{}, {});
    ASSERT_TRUE(moved) << moved.reason();
    EXPECT_EQ(pointRow(moved.value(), 0).depthMm, "25.0*") << "moved out from the wall";
}

} // namespace
} // namespace quelm
