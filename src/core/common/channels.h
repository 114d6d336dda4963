#pragma once
// Channels of the meter in the order every store, file, export and graph uses.

#include <array>
#include <cstddef>

namespace quelm {

enum Channel : std::size_t { AirT = 0, IrT = 1, AirV = 2, Cfm = 3, Cmm = 4 };
inline constexpr std::size_t kChannelCount = 5;

// One value per channel, in Celsius, metres per second, CFM and CMM.
using ChannelValues = std::array<float, kChannelCount>;

// A channel value that holds no valid reading.
inline constexpr float kNoData = -9000.0f;
// A sample without a reading in any channel: what a file holds of the channels it does not store.
inline constexpr ChannelValues kNoReadings = [] {
    ChannelValues values{};
    values.fill(kNoData);
    return values;
}();
// The meter's infrared over- and under-range, kept as values of the IRT channel.
inline constexpr float kIrOverRange = 510.0f;
inline constexpr float kIrUnderRange = -55.0f;
// Temperatures below this are not readings.
inline constexpr float kLowestTemperature = -100.0f;

} // namespace quelm
