#pragma once
// Live stores filled the way the program fills them: Run at a rate, the first reading at the
// start, then a reading and a sample timer tick per sample. The recording control is the
// store's one writer, so tests record through it rather than writing fields.

#include "core/realtime/live_sample_store.h"
#include "core/realtime/recording_control.h"

#include <cstdint>
#include <span>

namespace quelm::test {

// Records into the store of any recording control (a document's, a session's).
class StoreRecorder {
public:
    // 2023-11-14 22:13:20 UTC.
    static constexpr CalendarTime kDefaultStart = 1'700'000'000;

    explicit StoreRecorder(RecordingControl& control, int rateSeconds = 1,
                           CalendarTime start = kDefaultStart)
        : control_(control), rateSeconds_(rateSeconds), start_(start) {}

    // One reading taken as a sample; the first one of a recording carries out Run first.
    StoreRecorder& add(const ChannelValues& values) {
        if (!control_.recording()) {
            startRecording(values);
        } else {
            control_.acceptReading(values, start_);
        }
        control_.endReceiveEvent();
        static_cast<void>(control_.sampleTimerTick());
        return *this;
    }
    StoreRecorder& add(std::span<const ChannelValues> samples) {
        for (const ChannelValues& values : samples) {
            add(values);
        }
        return *this;
    }
    // `count` samples, sample i holding `valueOf(i)`.
    template <class ValueOf> StoreRecorder& addMany(int count, ValueOf valueOf) {
        for (int i = 0; i < count; ++i) {
            add(valueOf(i));
        }
        return *this;
    }
    // The recording ends; the next add() starts a new one, as a new Run does.
    StoreRecorder& stop() {
        control_.stop();
        return *this;
    }
    // The rate and start the next recording is started with.
    StoreRecorder& startNextAt(CalendarTime start, int rateSeconds) {
        start_ = start;
        rateSeconds_ = rateSeconds;
        return *this;
    }

private:
    void startRecording(const ChannelValues& values) {
        // A frame makes Run available; Run arms the store, whose next frame starts it.
        control_.acceptReading(values, start_);
        PresetRunPrompts prompts(rateSeconds_);
        static_cast<void>(control_.run(prompts));
        control_.acceptReading(values, start_);
    }

    RecordingControl& control_;
    int rateSeconds_;
    CalendarTime start_;
};

// A store of its own with its control.
struct RecordedStore {
    explicit RecordedStore(int rateSeconds = 1, CalendarTime start = StoreRecorder::kDefaultStart)
        : recorder(control, rateSeconds, start) {}

    LiveSampleStore store;
    RecordingControl control{store};
    StoreRecorder recorder;
};

} // namespace quelm::test
