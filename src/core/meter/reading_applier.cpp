/*
 * Decodes each receive event and passes a frame's reading to the recording, display, battery and
 * alarm sinks in that order, skipping any sink not set. It keeps the decoder state and always ends
 * with the recording's capacity check, frame or not.
 */
#include "core/meter/reading_applier.h"

namespace quelm {

Result<MeterReading> ReadingApplier::apply(std::span<const std::uint8_t> bytes,
                                           CalendarTime eventTime) {
    DecodeResult decoded = decodeFrame(bytes, state_);
    if (decoded.reading) {
        // The new decoder state is adopted only when a frame came out, so bytes that decode to
        // nothing leave the units and extremes as they were.
        state_ = std::move(decoded.state);
        const MeterReading& reading = decoded.reading.value();
        if (sinks_.recording) {
            sinks_.recording->acceptReading(reading.channels, eventTime);
        }
        if (sinks_.display) {
            sinks_.display->showReading(reading);
        }
        if (sinks_.battery) {
            sinks_.battery->showBattery(reading.batteryText);
        }
        if (sinks_.alarms) {
            sinks_.alarms->readingArrived(reading.channels, state_.units, state_.extremes);
        }
    }
    // Every receive event, frame or not, ends with the capacity check.
    if (sinks_.recording) {
        sinks_.recording->endReceiveEvent();
    }
    return std::move(decoded.reading);
}

void ReadingApplier::stopRecording() {
    if (sinks_.recording) {
        sinks_.recording->stopForLinkLoss();
    }
}

void ReadingApplier::clearAlarms() {
    if (sinks_.alarms) {
        sinks_.alarms->clearAlarms();
    }
}

} // namespace quelm
