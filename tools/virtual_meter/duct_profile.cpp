#include "virtual_meter/duct_profile.h"

#include <algorithm>
#include <cmath>

namespace quelm::vmeter {

namespace {

// (1 - d)^(1/n) of a distance d from the centre, a share of the half-dimension.
double powerLaw(double fromCentre) {
    const double toWall = std::clamp(1.0 - fromCentre, 0.0, 1.0);
    return std::pow(toWall, 1.0 / kProfilePowerLawIndex);
}

} // namespace

double profileShare(const ProbeSpot& spot) {
    if (spot.shape == ProbeDuctShape::Round) {
        return powerLaw(std::hypot(spot.x, spot.y));
    }
    return powerLaw(std::abs(spot.x)) * powerLaw(std::abs(spot.y));
}

double meanProfileShare(ProbeDuctShape shape) {
    constexpr double n = kProfilePowerLawIndex;
    if (shape == ProbeDuctShape::Round) {
        return 2.0 * n * n / ((n + 1.0) * (2.0 * n + 1.0));
    }
    return (n / (n + 1.0)) * (n / (n + 1.0));
}

} // namespace quelm::vmeter
