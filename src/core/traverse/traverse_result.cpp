/*
 * Reduces one point's dwell to a summary, and turns the counted points of a traverse into a
 * result. The flow is the mean velocity times the duct's area, given in several units. Four
 * relative uncertainty parts (instrument, repeatability, method and area) are combined in
 * quadrature and expanded by kCoverageFactor, and each part's share of the total is recorded.
 */
#include "core/traverse/traverse_result.h"

#include <algorithm>
#include <cmath>

namespace quelm {

namespace {

constexpr double kSecondsPerHour = 3600.0;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kLitresPerCubicMetre = 1000.0;
constexpr double kPercent = 100.0;
// A limit ±a taken as rectangular has the standard uncertainty a/√3.
const double kRectangularDivisor = std::sqrt(3.0);

// u(A)/A from each dimension's tolerance.
double areaRelative(const Duct& duct, double toleranceMm) {
    // Example: a 2 mm tolerance gives u ≈ 1.155 mm, so a 400 mm round duct has 2·1.155/400 ≈ 0.58
    // %. The factor 2 is there because the area goes with the diameter squared.
    const double u = toleranceMm / kRectangularDivisor;
    if (duct.shape == DuctShape::Round) {
        return 2.0 * u / duct.diameterMm;
    }
    // The width and height parts are independent, so they add in quadrature.
    return std::hypot(u / duct.widthMm, u / duct.heightMm);
}

} // namespace

std::optional<PointSummary> summarizePoint(std::span<const TraverseReading> readings) {
    if (readings.empty()) {
        return std::nullopt;
    }
    PointSummary summary;
    summary.count = static_cast<int>(readings.size());
    double velocities = 0.0;
    double temperatures = 0.0;
    double lowest = readings.front().velocityMps;
    double highest = lowest;
    for (const TraverseReading& reading : readings) {
        velocities += reading.velocityMps;
        temperatures += reading.temperatureC;
        lowest = std::min(lowest, reading.velocityMps);
        highest = std::max(highest, reading.velocityMps);
    }
    summary.meanVelocityMps = velocities / summary.count;
    summary.meanTemperatureC = temperatures / summary.count;
    // A single reading keeps the summary's default deviation. With more readings, dividing by n −
    // 1 gives the sample standard deviation.
    if (summary.count > 1) {
        double squares = 0.0;
        for (const TraverseReading& reading : readings) {
            const double d = reading.velocityMps - summary.meanVelocityMps;
            squares += d * d;
        }
        summary.standardDeviationMps = std::sqrt(squares / (summary.count - 1));
    }
    // Flags a dwell whose range of velocities is larger than kRetakeSwing times the size of the
    // mean.
    summary.swingsTooMuch = highest - lowest > kRetakeSwing * std::abs(summary.meanVelocityMps);
    return summary;
}

Result<TraverseResult> computeTraverse(const Duct& duct, std::span<const PointValue> points,
                                       const UncertaintyInputs& inputs) {
    if (points.empty()) {
        return Status::failure("No point has been taken yet.");
    }
    TraverseResult result;
    result.points = static_cast<int>(points.size());
    double velocities = 0.0;
    double spreads = 0.0; // Σ s_i²/n_i
    double temperatures = 0.0;
    int withTemperature = 0;
    for (const PointValue& point : points) {
        velocities += point.velocityMps;
        // Hand-entered points carry no count, so they add no spread.
        if (point.count > 0) {
            spreads += point.standardDeviationMps * point.standardDeviationMps / point.count;
        }
        if (point.temperatureC) {
            temperatures += *point.temperatureC;
            ++withTemperature;
        }
    }
    const double n = result.points;
    result.meanVelocityMps = velocities / n;
    // Written as !(v > 0) so that a NaN is caught too; it also keeps the later divisions by v away
    // from zero.
    if (!(result.meanVelocityMps > 0.0)) {
        return Status::failure("The mean velocity is not above 0: there is no flow to state.");
    }
    if (withTemperature > 0) {
        // Averaged only over the points that carry a temperature.
        result.meanTemperatureC = temperatures / withTemperature;
    }
    result.areaM2 = ductAreaM2(duct);
    result.flowM3s = result.meanVelocityMps * result.areaM2;
    result.flowM3h = result.flowM3s * kSecondsPerHour;
    result.flowLs = result.flowM3s * kLitresPerCubicMetre;
    result.flowCfm = result.flowM3s * kCfmPerCubicMetrePerSecond;
    result.flowCmm = result.flowM3s * kSecondsPerMinute;

    const double v = result.meanVelocityMps;
    const InstrumentAccuracy& accuracy = inputs.instrument;
    const double instrument =
        (accuracy.percentOfReading / kPercent * v + accuracy.offsetMps) / kRectangularDivisor / v;
    // The mean of n point means has a variance of Σ s_i²/n_i divided by n². Hence the square root
    // is divided by n, then by v to make it relative.
    const double repeatability = std::sqrt(spreads) / n / v;
    const double method = inputs.methodRelative;
    const double area = areaRelative(duct, inputs.dimensionToleranceMm);
    const double combinedSquare =
        instrument * instrument + repeatability * repeatability + method * method + area * area;
    result.combinedRelative = std::sqrt(combinedSquare);
    result.expandedRelative = kCoverageFactor * result.combinedRelative;
    const auto part = [&](const char* name, double relative) {
        return BudgetPart{name, relative,
                          combinedSquare > 0.0 ? relative * relative / combinedSquare : 0.0};
    };
    result.budget = {part("instrument", instrument), part("repeatability", repeatability),
                     part("method and profile", method), part("area", area)};
    return result;
}

} // namespace quelm
