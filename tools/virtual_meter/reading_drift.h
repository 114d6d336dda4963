#pragma once
// Readings that wander slowly around typical values, like a probe held in a duct.

#include <cstdint>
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

    explicit ReadingDrift(std::uint32_t seed, Drift drift = Drift::Wander)
        : random_(seed), drift_(drift) {}

    // The next measurement: a small random step, pulled back toward the typical value.
    Readings step();
    const Readings& current() const { return current_; }

private:
    float wander(float value, float typical, float stepSize);

    std::mt19937 random_;
    Drift drift_;
    std::normal_distribution<float> noise_{0.0f, 1.0f};
    Readings current_ = kTypical;
};

} // namespace quelm::vmeter
