/*
 * Converts a plan point's cross-section position, as sectionSpotOf gives it, into the meter's
 * ProbeSpot, and carries the duct shape over to the meter's own shape enum.
 */
#include "core/traverse/traverse_probe.h"

#include "core/traverse/section_geometry.h"

namespace quelm {

ProbeSpot probeSpotOf(const TraversePlan& plan, std::size_t index) {
    const SectionSpot spot = sectionSpotOf(plan, index);
    return ProbeSpot{.shape = plan.request.duct.shape == DuctShape::Round
                                  ? ProbeDuctShape::Round
                                  : ProbeDuctShape::Rectangular,
                     .x = spot.x,
                     .y = spot.y};
}

} // namespace quelm
