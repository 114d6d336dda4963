#pragma once
// Turns the bytes of one receive event into a MeterReading. Pure: no I/O, no clock.

#include "core/common/status.h"
#include "core/meter/meter_reading.h"

#include <cstdint>
#include <span>
#include <string>

namespace quelm {

struct DecodeResult {
    // The reading when the bytes are a frame; otherwise why the read was dropped, in a
    // few words for the trace.
    Result<MeterReading> reading;
    DecoderState state; // unchanged when the bytes are not a frame
};

// True when the read starts with the header and carries the trailer at byte 48.
bool isFrame(std::span<const std::uint8_t> bytes);

DecodeResult decodeFrame(std::span<const std::uint8_t> bytes, const DecoderState& state);

// Extreme texts for the alarm panel; only extremes that have been seen are formatted.
ExtremeTexts formatExtremes(const RunningExtremes& extremes, const DisplayUnitState& units);

} // namespace quelm
