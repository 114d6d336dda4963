#include "core/common/recording.h"

namespace quelm {

RecordingStart recordingStartAt(CalendarTime seconds) {
    return {localTimeParts(seconds), seconds};
}

RecordingStart recordingStartOfParts(const StartTimeParts& parts) {
    return {parts, secondsFromLocalTimeParts(parts).value_or(0)};
}

} // namespace quelm
