#include "core/realtime/recording_control.h"

#include "core/common/local_time.h"
#include "core/common/value_format.h"

#include <algorithm>

namespace quelm {

void RecordingControl::acceptReading(const ChannelValues& values, CalendarTime eventTime) {
    // The first reading after Run starts the store afresh. Old samples are not
    // erased: the new recording overwrites them as it grows.
    if (armed()) {
        runPending_ = false;
        stopped_ = false;
        store_.startAfresh(eventTime);
        // The new recording takes the meter's units.
        store_.restoredUnits_.reset();
        tell(&RecordingObserver::onViewsNeedUpdate);
    }
    if (!recording_) {
        runEnabled_ = true;
    }
    newReading_ = true;
    store_.writeStaging(values);
}

void RecordingControl::endReceiveEvent() {
    // While armed the count is about to restart at 0, and nothing is staged
    // before that, so a full previous recording must not cancel the new Run.
    if (store_.sampleCount_ >= kMostRecordedSamples && !armed()) {
        stopped_ = true;
        stopEnabled_ = false;
        endRecording();
    }
}

bool RecordingControl::run(RunPrompts& prompts) {
    if (!runEnabled_) {
        return false;
    }
    const int presetSeconds =
        std::max(static_cast<int>(store_.samplePeriod_.count()), kDefaultSampleRateSeconds);
    bool declined = false;
    if (graphDataExists_) {
        declined = !prompts.askSaveExistingData();
        if (!declined) {
            prompts.saveExistingData();
        }
    }
    const auto seconds = prompts.askSampleRateSeconds(presetSeconds);
    if (seconds) {
        applySampleRate(*seconds);
    }
    if (recording_) {
        graphDataExists_ = true;
    }
    timerRearm_ = true;
    return declined && seconds.has_value();
}

void RecordingControl::applySampleRate(int seconds) {
    seconds = std::clamp(seconds, kShortestSampleRateSeconds, kLongestSampleRateSeconds);
    store_.samplePeriod_ = SamplePeriod{seconds};
    readouts_.sampleRate = fmt::printfInt("%d", seconds);
    // Stop becomes available even when the link was lost while the dialog was
    // open: the recording starts with the next frame and must be stoppable.
    runEnabled_ = false;
    stopEnabled_ = true;
    tell(&RecordingObserver::onViewsNeedUpdate);
    runPending_ = true;
    recording_ = true;
}

void RecordingControl::stop() {
    if (!stopEnabled_) {
        return;
    }
    stopped_ = true;
    cursorPending_ = false;
    stopEnabled_ = false;
    disarm();
    endRecording();
}

void RecordingControl::addObserver(RecordingObserver& observer) {
    observers_.push_back(&observer);
}

void RecordingControl::removeObserver(RecordingObserver& observer) {
    std::erase(observers_, &observer);
}

bool RecordingControl::sampleTimerTick() {
    // Only a started recording commits: while armed, the staged reading is one
    // from before Run and belongs to no recording.
    if (!newReading_ || !recording_ || armed()) {
        return false;
    }
    cursorPending_ = true;
    readouts_.startTime = formatLocalTime(store_.startTime_, kDateClockFormat);
    ++store_.sampleCount_;
    readouts_.dataNo = fmt::printfInt("%d", store_.sampleCount_);
    newReading_ = false;
    tell(&RecordingObserver::onSampleCommitted);
    return true;
}

std::optional<std::chrono::milliseconds> RecordingControl::graphPainted() {
    if (!timerRearm_) {
        return std::nullopt;
    }
    timerRearm_ = false;
    return store_.samplePeriod_;
}

void RecordingControl::stopForLinkLoss() {
    runEnabled_ = false;
    stopEnabled_ = false;
    cursorPending_ = false;
    stopped_ = true;
    disarm();
    endRecording();
}

void RecordingControl::continueInFreshStore() {
    if (!recording_ || armed()) {
        return;
    }
    const ChannelValues staged = store_.sampleAt(store_.sampleCount_);
    store_.startAfresh(store_.sampleTime(store_.sampleCount_));
    store_.writeStaging(staged);
    readouts_.dataNo = fmt::printfInt("%d", store_.sampleCount_);
    tell(&RecordingObserver::onViewsNeedUpdate);
}

bool RecordingControl::restore(const Recording& recording) {
    const auto count = recording.samples.size();
    if (recording_ || runPending_ || count == 0 ||
        count > static_cast<std::size_t>(kMostRecordedSamples)) {
        return false;
    }
    store_.startAfresh(recording.start.seconds);
    for (std::size_t i = 0; i < count; ++i) {
        store_.sampleCount_ = static_cast<int>(i);
        store_.writeStaging(recording.samples[i]);
    }
    store_.sampleCount_ = static_cast<int>(count);
    store_.restoredUnits_ = recording.units;
    const int seconds =
        std::clamp(recording.sampleRate, kShortestSampleRateSeconds, kLongestSampleRateSeconds);
    store_.samplePeriod_ = SamplePeriod{seconds};
    cursorPending_ = false;
    readouts_.startTime = formatLocalTime(store_.startTime_, kDateClockFormat);
    readouts_.dataNo = fmt::printfInt("%d", store_.sampleCount_);
    readouts_.sampleRate = fmt::printfInt("%d", seconds);
    graphDataExists_ = true;
    stopped_ = true;
    stopEnabled_ = false;
    tell(&RecordingObserver::onViewsNeedUpdate);
    return true;
}

void RecordingControl::endRecording() {
    const bool wasRecording = recording_;
    recording_ = false;
    if (wasRecording) {
        tell(&RecordingObserver::onRecordingEnded);
    }
}

void RecordingControl::disarm() {
    // A Run that never saw its first frame is cancelled with the recording.
    // Left pending, it would restart the count at a frame long after, wiping the
    // samples of a later recording before they could be saved.
    runPending_ = false;
}

} // namespace quelm
