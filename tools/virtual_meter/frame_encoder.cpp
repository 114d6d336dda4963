#include "frame_encoder.h"

#include <bit>

namespace quelm::vmeter {

namespace {

void putFloat(std::vector<std::uint8_t>& bytes, std::size_t offset, float value) {
    const auto raw = std::bit_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < sizeof raw; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(raw >> (8 * i));
    }
}

} // namespace

void FrameFields::set(frame::Bit bit, bool on) {
    auto& byte = flags[bit.byte - frame::kFlags5];
    const auto mask = static_cast<std::uint8_t>(1u << bit.bit);
    byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
}

std::vector<std::uint8_t> encodeFrame(const FrameFields& fields) {
    std::vector<std::uint8_t> bytes(kSentFrameLength, 0);
    for (std::size_t i = 0; i < frame::kHeader.size(); ++i) {
        bytes[i] = frame::kHeader[i];
    }
    for (std::size_t i = 0; i < fields.flags.size(); ++i) {
        bytes[frame::kFlags5 + i] = fields.flags[i];
    }
    putFloat(bytes, frame::kAirT, fields.airT);
    putFloat(bytes, frame::kAirV, fields.airV);
    putFloat(bytes, frame::kIrT, fields.irT);
    putFloat(bytes, frame::kUpperValue, fields.upperValue);
    putFloat(bytes, frame::kUpperCount, fields.upperCount);
    putFloat(bytes, frame::kMainValue, fields.mainValue);
    putFloat(bytes, frame::kAreaFt2, fields.areaFt2);
    putFloat(bytes, frame::kAreaM2, fields.areaM2);
    bytes[frame::kAreaDigit] = fields.areaDigit;
    bytes[frame::kTrailerOffset] = frame::kTrailer;
    return bytes;
}

} // namespace quelm::vmeter
