#pragma once
// Writes a meter frame in exactly the layout the decoder reads.

#include "core/meter/frame_layout.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quelm::vmeter {

// The meter sends one byte past the interpreted part, so that each frame on its
// own reaches the program's 50-byte receive threshold.
inline constexpr std::size_t kSentFrameLength = frame::kLength + 1;

struct FrameFields {
    std::array<std::uint8_t, 5> flags{}; // bytes 5 to 9
    float airT = 0.0f;
    float airV = 0.0f;
    float irT = 0.0f;
    float upperValue = 0.0f;
    float upperCount = -1.0f; // negative: no count shown
    float mainValue = 0.0f;
    float areaFt2 = 0.0f;
    float areaM2 = 0.0f;
    std::uint8_t areaDigit = 0;

    void set(frame::Bit bit, bool on = true);
};

std::vector<std::uint8_t> encodeFrame(const FrameFields& fields);

} // namespace quelm::vmeter
