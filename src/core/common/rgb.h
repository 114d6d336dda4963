#pragma once
// Colours as red, green and blue bytes.

#include <cstdint>

namespace quelm {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;

    bool operator==(const Rgb&) const = default;
};

// Background of the graph bar and the alarm panel and of all their controls.
inline constexpr Rgb kPanelBackground{240, 240, 240};

} // namespace quelm
