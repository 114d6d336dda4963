#pragma once
// Where a plan's point puts the probe in the duct's cross-section, as a simulated meter is
// told it.

#include "core/meter/probe_spot.h"
#include "core/traverse/traverse_plan.h"

namespace quelm {

// The spot of `point`, a point of `plan`. Round: the plan's diameters lie at 180/lines
// degrees apart, the first along x, and a point at fraction f of its diameter is (f - 0.5)·2
// radii from the centre along it. Rectangular: a line's port lies at its fraction of the
// width, the point at its fraction of the height.
ProbeSpot probeSpotOf(const TraversePlan& plan, const TraversePoint& point);

} // namespace quelm
