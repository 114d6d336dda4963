#pragma once
// Where a traverse's points and ports lie in the duct's cross-section, for drawing it and
// for placing a simulated probe: coordinates from the centre, each a share of the half
// width and half height (-1 to 1), y growing away from the first port.
//
// A round duct's lines are diameters 180°/lines apart, the first entering at the top and
// the next ones turning clockwise as seen from upstream; a rectangular duct's ports lie
// along the top (its width) and its points go down across the height.

#include "core/traverse/traverse_plan.h"

#include <cstddef>

namespace quelm {

struct SectionSpot {
    double x = 0.0;
    double y = 0.0;
};

struct SectionLine {
    SectionSpot port; // where the line meets the wall at its port
    SectionSpot far;  // where it meets the opposite wall
};

// Line `line` (1-based) of the plan.
SectionLine sectionLine(const TraversePlan& plan, int line);
// Point `index` (0-based, in the plan's order).
SectionSpot sectionSpotOf(const TraversePlan& plan, std::size_t index);

} // namespace quelm
