#pragma once
// Readings that wander slowly around typical values, like a probe held in a duct; or, with
// the probe placed in a simulated duct, the velocity of the duct's profile at its spot.

#include "core/meter/probe_spot.h"

#include <cstdint>
#include <optional>
#include <random>

namespace quelm::vmeter {

struct Readings {
    float airT;
    float irT;
    float airV;
};

// Whether the readings wander or hold still, as a probe resting in still air.
enum class Drift { Wander, Steady };

class ReadingDrift {
public:
    static constexpr Readings kTypical{22.0f, 25.0f, 3.0f};
    // The spread of a placed probe's velocity: a relative standard deviation small enough
    // that a dwell's readings never swing far enough to call for a retake.
    static constexpr float kProfileNoise = 0.01f;

    explicit ReadingDrift(std::uint32_t seed, Drift drift = Drift::Wander)
        : random_(seed), drift_(drift) {}

    // The next measurement: a small random step, pulled back toward the typical value.
    Readings step();
    const Readings& current() const { return current_; }

    // From the next step on, the velocity of the simulated duct at `spot` (noise-free when
    // the readings hold still); nothing goes back to wandering from the last velocity.
    void placeProbe(std::optional<ProbeSpot> spot) { probe_ = spot; }

private:
    float wander(float value, float typical, float stepSize);
    float velocityAtProbe();

    std::mt19937 random_;
    Drift drift_;
    std::normal_distribution<float> noise_{0.0f, 1.0f};
    Readings current_ = kTypical;
    std::optional<ProbeSpot> probe_;
};

} // namespace quelm::vmeter
