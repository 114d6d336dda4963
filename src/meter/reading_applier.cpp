/*
 * Decodes each received block of bytes against the state kept from earlier frames and, when it
 * holds a reading, passes it to whichever sinks are set: recording, display, battery and alarms.
 * The decoder's new state is kept only when a reading came out, so a block without a frame leaves
 * the state as it was. Alarm flags are reported to the sink only when they change; clearAlarms
 * resets them and always reports.
 */
#include "meter/reading_applier.h"

namespace quelm {

std::optional<MeterReading> ReadingApplier::apply(std::span<const std::uint8_t> bytes,
                                                  CalendarTime eventTime) {
    DecodeResult decoded = decodeFrame(bytes, state_);
    if (decoded.reading) {
        state_ = std::move(decoded.state);
        const MeterReading& reading = *decoded.reading;
        if (sinks_.recording) {
            sinks_.recording->acceptReading(reading.channels, eventTime);
        }
        if (sinks_.display) {
            sinks_.display->showReading(reading);
        }
        if (sinks_.battery) {
            sinks_.battery->showBattery(reading.batteryText);
        }
        // Formatted from the state just stored, so the texts follow this frame's decode.
        extremeTexts_ = formatExtremes(state_.extremes, state_.units);
        // Without an alarm sink default limits are used, and the flags are still computed and
        // kept.
        const AlarmLimits limits = sinks_.alarms ? sinks_.alarms->alarmLimits() : AlarmLimits{};
        const AlarmFlags flags = evaluateAlarms(reading.channels, state_.units, limits);
        // Compared before storing, so a change is reported once and the same flags on the next
        // reading send nothing.
        const bool flagsChanged = !(flags == alarmFlags_);
        alarmFlags_ = flags;
        if (sinks_.alarms) {
            sinks_.alarms->showExtremes(extremeTexts_);
            if (flagsChanged) {
                sinks_.alarms->alarmFlagsChanged(alarmFlags_);
            }
        }
    }
    // Every receive event, frame or not, ends with the capacity check.
    if (sinks_.recording) {
        sinks_.recording->endReceiveEvent();
    }
    // Empty when the bytes held no frame.
    return std::move(decoded.reading);
}

void ReadingApplier::stopRecording() {
    if (sinks_.recording) {
        sinks_.recording->stopForLinkLoss();
    }
}

void ReadingApplier::clearAlarms() {
    alarmFlags_ = AlarmFlags{};
    if (sinks_.alarms) {
        sinks_.alarms->alarmFlagsChanged(alarmFlags_);
    }
}

} // namespace quelm
