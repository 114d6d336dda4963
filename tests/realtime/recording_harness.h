#pragma once
// Drives a RecordingControl the way the program does: frames, receive events
// without a frame, sample timer ticks, paints and commands, with scripted dialogs.

#include "core/realtime/recording_control.h"

#include <optional>
#include <vector>

namespace quelm::test {

class ScriptedRunPrompts : public RunPrompts {
public:
    bool saveAnswer = false;
    std::optional<int> rateAnswer = 1;

    int questionsAsked = 0;
    int saves = 0;
    std::vector<int> presets;

    bool askSaveExistingData() override {
        ++questionsAsked;
        return saveAnswer;
    }
    void saveExistingData() override { ++saves; }
    std::optional<int> askSampleRateSeconds(int presetSeconds) override {
        presets.push_back(presetSeconds);
        return rateAnswer;
    }
};

class CountingObserver : public RecordingObserver {
public:
    int viewUpdates = 0;
    int commits = 0;
    void onViewsNeedUpdate() override { ++viewUpdates; }
    void onSampleCommitted() override { ++commits; }
};

struct RecordingHarness {
    LiveSampleStore store;
    RecordingControl control{store};
    ScriptedRunPrompts prompts;
    CountingObserver observer;

    RecordingHarness() { control.addObserver(observer); }

    // One receive event holding a valid frame.
    void frame(CalendarTime time, ChannelValues values = {20.0f, 25.0f, 3.0f, 1.0f, 0.5f}) {
        control.acceptReading(values, time);
        control.endReceiveEvent();
    }
    // One receive event that was not a frame.
    void garbage() { control.endReceiveEvent(); }
    void run(std::optional<int> seconds) {
        prompts.rateAnswer = seconds;
        control.run(prompts);
    }
};

} // namespace quelm::test
