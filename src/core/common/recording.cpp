#include "core/common/recording.h"

namespace quelm {

RecordingStart recordingStartAt(CalendarTime seconds) {
    return {localTimeParts(seconds), seconds};
}

RecordingStart recordingStartOfParts(const StartTimeParts& parts) {
    return {parts, secondsFromLocalTimeParts(parts).value_or(0)};
}

CalendarTime sampleTime(const Recording& recording, std::size_t k) {
    return recording.start.seconds + static_cast<CalendarTime>(k) * recording.sampleRate;
}

} // namespace quelm
