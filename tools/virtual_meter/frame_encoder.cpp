/*
 * Fills a fixed-length byte vector from FrameFields; set edits the five stored flag bytes, which
 * encodeFrame then copies into their place.
 */
#include "virtual_meter/frame_encoder.h"

namespace quelm::vmeter {

void FrameFields::set(frame::Bit bit, bool on) {
    // bit.byte is an offset in the whole frame; subtracting kFlags5 maps it into the five stored
    // bytes, so only bits of bytes 5 to 9 fit.
    auto& byte = flags[bit.byte - frame::kFlags5];
    const auto mask = static_cast<std::uint8_t>(1u << bit.bit);
    byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
}

std::vector<std::uint8_t> encodeFrame(const FrameFields& fields) {
    // Starting from zeros leaves the extra last byte, and any byte no field writes, at 0.
    std::vector<std::uint8_t> bytes(kSentFrameLength, 0);
    for (std::size_t i = 0; i < frame::kHeader.size(); ++i) {
        bytes[i] = frame::kHeader[i];
    }
    for (std::size_t i = 0; i < fields.flags.size(); ++i) {
        bytes[frame::kFlags5 + i] = fields.flags[i];
    }
    frame::writeReal(bytes, frame::kAirT, fields.airT);
    frame::writeReal(bytes, frame::kAirV, fields.airV);
    frame::writeReal(bytes, frame::kIrT, fields.irT);
    frame::writeReal(bytes, frame::kUpperValue, fields.upperValue);
    frame::writeReal(bytes, frame::kUpperCount, fields.upperCount);
    frame::writeReal(bytes, frame::kMainValue, fields.mainValue);
    frame::writeReal(bytes, frame::kAreaFt2, fields.areaFt2);
    frame::writeReal(bytes, frame::kAreaM2, fields.areaM2);
    bytes[frame::kAreaDigit] = fields.areaDigit;
    bytes[frame::kTrailerOffset] = frame::kTrailer;
    return bytes;
}

} // namespace quelm::vmeter
