#pragma once
// Where a plan's point puts the probe in the duct's cross-section, as a simulated meter is
// told it: the point's place in the drawn cross-section, with the duct's shape.

#include "core/meter/probe_spot.h"
#include "core/traverse/traverse_plan.h"

#include <cstddef>

namespace quelm {

// Point `index` (0-based, in the plan's order).
ProbeSpot probeSpotOf(const TraversePlan& plan, std::size_t index);

} // namespace quelm
