#pragma once
// The velocity across a simulated duct: the power-law profile of fully developed turbulent
// flow, u/u_max = (1 - r/R)^(1/n) with n = 7. A rectangular duct takes the product of the
// profiles across its width and its height. Its mean over the cross-section is known in
// closed form, so a traverse of the simulated duct can be checked against the true flow.

#include "core/meter/probe_spot.h"

namespace quelm::vmeter {

inline constexpr double kProfilePowerLawIndex = 7.0;
// The velocity at the duct's centre, m/s.
inline constexpr double kDuctCentreVelocityMps = 6.0;

// u/u_max at the spot: 1 at the centre, 0 at and beyond the walls.
double profileShare(const ProbeSpot& spot);

// The mean of u/u_max over the cross-section: 2n^2/((n + 1)(2n + 1)) for a round duct,
// (n/(n + 1))^2 for a rectangular one.
double meanProfileShare(ProbeDuctShape shape);

} // namespace quelm::vmeter
