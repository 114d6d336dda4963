#include "core/traverse/traverse_probe.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace quelm {

namespace {

// A fraction of a dimension from its near wall, as a share of the half-dimension from the
// centre.
double fromCentre(double fraction) {
    return (fraction - 0.5) * 2.0;
}

} // namespace

ProbeSpot probeSpotOf(const TraversePlan& plan, const TraversePoint& point) {
    const double along = fromCentre(point.fraction);
    if (plan.request.duct.shape == DuctShape::Round) {
        const double angle = std::numbers::pi * (point.line - 1) / plan.lines;
        return ProbeSpot{.shape = ProbeDuctShape::Round,
                         .x = along * std::cos(angle),
                         .y = along * std::sin(angle)};
    }
    const auto line = static_cast<std::size_t>(point.line - 1);
    return ProbeSpot{.shape = ProbeDuctShape::Rectangular,
                     .x = fromCentre(plan.lineFractions.at(line)),
                     .y = along};
}

} // namespace quelm
