#pragma once
// Decodes each receive event and hands the reading to its consumers, in the
// order the program relies on. Owns the decoder state: display units, IR
// settling and running extremes.

#include "core/meter/frame_decoder.h"
#include "core/meter/reading_sinks.h"

#include <cstdint>
#include <span>

namespace quelm {

struct ReadingSinks {
    RecordingSink* recording = nullptr;
    MeterDisplaySink* display = nullptr;
    AlarmSink* alarms = nullptr;
    BatterySink* battery = nullptr;
};

class ReadingApplier {
public:
    explicit ReadingApplier(ReadingSinks sinks = {}) : sinks_(sinks) {}

    void setSinks(ReadingSinks sinks) { sinks_ = sinks; }

    // One receive event: decode, distribute a frame, then the capacity check.
    // Returns the reading when the bytes were a frame, otherwise why they were dropped.
    Result<MeterReading> apply(std::span<const std::uint8_t> bytes, CalendarTime eventTime);

    // The watchdog found the link lost: it clears the alarms, then stops the recording.
    void clearAlarms();
    void stopRecording();

    const DecoderState& state() const { return state_; }

private:
    ReadingSinks sinks_;
    DecoderState state_;
};

} // namespace quelm
