#pragma once
// Turns the bytes of one receive event into a MeterReading. Pure: no I/O, no clock.

#include "core/meter/meter_reading.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quelm {

struct DecodeResult {
    std::optional<MeterReading> reading; // empty when the bytes are not a frame
    DecoderState state;                  // unchanged when they are not
};

// True when the read starts with the header and carries the trailer at byte 48.
bool isFrame(std::span<const std::uint8_t> bytes);
// Why a read is not a frame, in a few words for the trace; empty for a frame.
std::string frameFault(std::span<const std::uint8_t> bytes);

DecodeResult decodeFrame(std::span<const std::uint8_t> bytes, const DecoderState& state);

// Extreme texts for the alarm panel; only extremes that have been seen are formatted.
ExtremeTexts formatExtremes(const RunningExtremes& extremes, const DisplayUnitState& units);

} // namespace quelm
