/*
 * Advances the readings one step at a time. In Wander mode each temperature takes a normal random
 * step and is pulled a tenth of the way back toward its typical value. A placed probe instead
 * takes its velocity from the duct profile at its spot, in either mode.
 */
#include "virtual_meter/reading_drift.h"

#include "virtual_meter/duct_profile.h"

#include <algorithm>

namespace quelm::vmeter {

namespace {

constexpr float kPullBack = 0.1f; // share of the distance to the typical value undone per step
constexpr float kTemperatureStep = 0.05f;
constexpr float kVelocityStep = 0.05f;

} // namespace

float ReadingDrift::wander(float value, float typical, float stepSize) {
    // With value 24, typical 22 and zero noise, the result is 24 + 0.1 × (22 − 24) = 23.8.
    return value + kPullBack * (typical - value) + stepSize * noise_(random_);
}

float ReadingDrift::velocityAtProbe() {
    const float velocity = static_cast<float>(kDuctCentreVelocityMps * profileShare(*probe_));
    if (drift_ == Drift::Steady) {
        return velocity;
    }
    // The clamp keeps noise from yielding a negative velocity.
    return std::max(0.0f, velocity * (1.0f + kProfileNoise * noise_(random_)));
}

Readings ReadingDrift::step() {
    if (drift_ == Drift::Wander) {
        current_.airT = wander(current_.airT, kTypical.airT, kTemperatureStep);
        current_.irT = wander(current_.irT, kTypical.irT, kTemperatureStep);
        // Velocity wanders only while no probe is placed.
        if (!probe_) {
            current_.airV = std::max(0.0f, wander(current_.airV, kTypical.airV, kVelocityStep));
        }
    }
    if (probe_) {
        current_.airV = velocityAtProbe();
    }
    return current_;
}

} // namespace quelm::vmeter
