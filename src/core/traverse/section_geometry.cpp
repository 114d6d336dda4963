/*
 * Places a plan's lines and points in the unit cross-section. A point lies on its line's
 * port-to-far segment, at its fraction of the way from the port.
 */
#include "core/traverse/section_geometry.h"

#include <cmath>
#include <numbers>

namespace quelm {

namespace {

constexpr double kHalfTurnDegrees = 180.0;

} // namespace

SectionLine sectionLine(const TraversePlan& plan, int line) {
    if (plan.request.duct.shape == DuctShape::Round) {
        const double angle =
            (line - 1) * kHalfTurnDegrees / plan.lines * std::numbers::pi / kHalfTurnDegrees;
        const double dx = -std::sin(angle);
        const double dy = std::cos(angle);
        return {{-dx, -dy}, {dx, dy}};
    }
    // A line fraction of 0.25 across the width maps to x = -0.5.
    const double across = 2.0 * plan.lineFractions.at(static_cast<std::size_t>(line - 1)) - 1.0;
    return {{across, -1.0}, {across, 1.0}};
}

SectionSpot sectionSpotOf(const TraversePlan& plan, std::size_t index) {
    const TraversePoint& point = plan.points.at(index);
    const SectionLine line = sectionLine(plan, point.line);
    const double f = point.fraction;
    return {line.port.x + f * (line.far.x - line.port.x),
            line.port.y + f * (line.far.y - line.port.y)};
}

} // namespace quelm
