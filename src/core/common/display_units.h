#pragma once
// How the meter shows values: the display unit state that frames set and that a
// recording keeps, so it is read out and exported as the meter showed it.

#include <cstdint>
#include <string>

namespace quelm {

// Velocity units as the meter selects them.
enum VelocityUnit : std::uint8_t {
    MetresPerSecond = 0,
    FeetPerMinute = 1,
    KmPerHour = 2,
    MilesPerHour = 3,
    Knots = 4,
    NoVelocityUnit = 10,
};

// How the meter shows values; channel values themselves stay in C and m/s.
struct DisplayUnitState {
    std::uint8_t tempInF = 0; // 0 Celsius, 1 Fahrenheit
    std::string tempUnitText; // "C", "F" or empty until seen
    std::uint8_t velocityUnitIndex = NoVelocityUnit;
    std::string velocityUnitText; // empty until seen
    float velocityFactor = 1.0f;  // m/s to the shown unit

    bool operator==(const DisplayUnitState&) const = default;
};

} // namespace quelm
