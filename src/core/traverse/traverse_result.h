#pragma once
// A traverse's readings made into the duct's flow with its uncertainty: each point's mean
// over its dwell, the mean velocity over the points, the flow in the units a balancing
// report uses, and the expanded uncertainty U = 2·u_c (about 95 %) with its budget.

#include "core/common/local_time.h"
#include "core/common/status.h"
#include "core/traverse/traverse_plan.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quelm {

// One reading of the meter during a point's dwell.
struct TraverseReading {
    CalendarTime time = 0;
    double velocityMps = 0.0;
    double temperatureC = 0.0;
};

// A point whose readings swing (highest less lowest) by more than this share of their mean
// is marked for a retake.
inline constexpr double kRetakeSwing = 0.25;

// A point's readings summed up; its value is their mean.
struct PointSummary {
    int count = 0;
    double meanVelocityMps = 0.0;
    // The sample standard deviation (n − 1); 0 for a single reading.
    double standardDeviationMps = 0.0;
    double meanTemperatureC = 0.0;
    bool swingsTooMuch = false;
};

// Nothing for no reading.
std::optional<PointSummary> summarizePoint(std::span<const TraverseReading> readings);

// A point that counts in the results: read over a dwell, or entered by hand (no spread, one
// reading, no temperature).
struct PointValue {
    double velocityMps = 0.0;
    double standardDeviationMps = 0.0;
    int count = 1;
    std::optional<double> temperatureC;
};

// The meter's stated accuracy, ±(percent of reading + offset): a limit, taken as
// rectangular. The default is the thermo-anemometer's velocity accuracy as its makers
// commonly state it, ±(3 % + 0.1 m/s).
struct InstrumentAccuracy {
    double percentOfReading = 3.0;
    double offsetMps = 0.1;
};

struct UncertaintyInputs {
    InstrumentAccuracy instrument;
    // Method and profile: a relative standard uncertainty the user gives (an assumption
    // about the plane and its straight runs).
    double methodRelative = 0.05;
    // Each inside dimension's tolerance, ±mm, taken as rectangular.
    double dimensionToleranceMm = 0.0;
};

// One line of the budget: its relative standard uncertainty and its share of u_c².
struct BudgetPart {
    std::string name;
    double relative = 0.0;
    double share = 0.0;
};

struct TraverseResult {
    int points = 0;
    double meanVelocityMps = 0.0;
    double areaM2 = 0.0;
    double flowM3s = 0.0;
    double flowM3h = 0.0;
    double flowLs = 0.0;
    double flowCfm = 0.0;
    double flowCmm = 0.0;
    std::optional<double> meanTemperatureC;
    // u_c(Q)/Q and U/Q = 2·u_c(Q)/Q.
    double combinedRelative = 0.0;
    double expandedRelative = 0.0;
    // Instrument, repeatability, method and profile, area: in that order.
    std::vector<BudgetPart> budget;
};

inline constexpr double kCoverageFactor = 2.0;
// 1 m³/s in cubic feet per minute: 60 / 0.3048³.
inline constexpr double kCfmPerCubicMetrePerSecond = 60.0 / (0.3048 * 0.3048 * 0.3048);

// The results over the points that count, or why there are none: no point, or a mean
// velocity of 0 or less (nothing flows to state an uncertainty of).
Result<TraverseResult> computeTraverse(const Duct& duct, std::span<const PointValue> points,
                                       const UncertaintyInputs& inputs);

} // namespace quelm
