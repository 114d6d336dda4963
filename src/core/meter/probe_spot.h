#pragma once
// Where a simulated meter's probe stands in a duct's cross-section, so that it can serve the
// velocity a real probe would read there.

namespace quelm {

enum class ProbeDuctShape { Round, Rectangular };

// The probe's place measured from the duct's centre, each coordinate a share of the
// half-dimension from -1 to 1: x across the width, y across the height (a round duct's
// diameter for both, so that the distance from the centre is a share of the radius).
struct ProbeSpot {
    ProbeDuctShape shape = ProbeDuctShape::Round;
    double x = 0.0;
    double y = 0.0;
};

} // namespace quelm
