#pragma once
// Run, Stop and the sample timer around the live sample store: when the store
// starts afresh, when the newest reading becomes a sample, and when recording
// ends. Driven by readings, timer ticks and commands; reads no clock itself.

#include "core/common/recording.h"
#include "core/meter/reading_sinks.h"
#include "core/realtime/live_sample_store.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quelm {

// The dialogs of the Run command, injected so that the command runs without windows.
class RunPrompts {
public:
    virtual ~RunPrompts() = default;
    // "Do you want to save the existing graph data before continuing?" — true on Yes.
    virtual bool askSaveExistingData() = 0;
    // The Save command, run when the question above is answered Yes.
    virtual void saveExistingData() = 0;
    // The "Sample Rate Setup" dialog preset with the given seconds; the entered
    // whole number on OK, nothing when it is closed any other way.
    virtual std::optional<int> askSampleRateSeconds(int presetSeconds) = 0;
};

// Run's answers when nobody is asked: nothing was recorded before that needs
// saving, and the rate is the one given.
class PresetRunPrompts final : public RunPrompts {
public:
    explicit PresetRunPrompts(int seconds) : seconds_(seconds) {}
    bool askSaveExistingData() override { return false; }
    void saveExistingData() override {}
    std::optional<int> askSampleRateSeconds(int) override { return seconds_; }

private:
    int seconds_;
};

// What the windows around the recording react to.
class RecordingObserver {
public:
    virtual ~RecordingObserver() = default;
    // The document asks every view to repaint (Run applied, fresh store).
    virtual void onViewsNeedUpdate() {}
    // A reading became a sample: the live graph repaints and the read-outs change.
    virtual void onSampleCommitted() {}
    // The recording ended (Stop, a lost link, a full store): nothing is committed
    // until the next Run, whose re-arm starts the sample timer again.
    virtual void onRecordingEnded() {}
};

// The graph bar's recording read-outs, as shown.
struct RecordingReadouts {
    std::string startTime;  // "%d/%m/%y %H:%M:%S", rewritten at each commit
    std::string dataNo;     // "%d" of sampleCount, rewritten at each commit
    std::string sampleRate; // whole seconds, rewritten by each confirmed Run
};

class RecordingControl : public RecordingSink {
public:
    // The Sample Rate Setup edit starts here when no rate was chosen before.
    static constexpr int kDefaultSampleRateSeconds = 1;
    static constexpr int kShortestSampleRateSeconds = kShortestSampleRate;
    static constexpr int kLongestSampleRateSeconds = kLongestSampleRate;

    explicit RecordingControl(LiveSampleStore& store) : store_(store) {}

    // Observers are told in the order they were added; one is removed before it goes.
    void addObserver(RecordingObserver& observer);
    void removeObserver(RecordingObserver& observer);

    // RecordingSink: every valid frame, then the end of every receive event.
    void acceptReading(const ChannelValues& values, CalendarTime eventTime) override;
    void endReceiveEvent() override;

    // The Run and Stop commands; a disabled command is not carried out,
    // whichever menu, tool bar button or key sent it. Run is true when the user answered
    // No to saving the recording the store held and a new recording was started to take
    // its place: that recording is given up.
    bool run(RunPrompts& prompts);
    void stop();

    // Tick of the sample timer: commits the staging slot when a new reading arrived, and
    // says whether it did.
    bool sampleTimerTick();
    // The live graph was painted: the period to restart the sample timer with, once after
    // every Run. A front end without a graph says so right after Run.
    std::optional<std::chrono::milliseconds> graphPainted();
    // A commit asks the live graph to draw its cursor line at the newest sample once; Stop
    // and a lost link take the request back.
    bool cursorPending() const { return cursorPending_; }
    // The live graph drew the cursor line the commit asked for.
    void cursorDrawn() { cursorPending_ = false; }
    // The link watchdog found no frame for a whole period.
    void stopForLinkLoss() override;
    // A recording that goes on over several files: once the committed samples were saved,
    // the store starts afresh for the next file without a new Run. The count starts again
    // at 0, the start moves to the time of the next sample (the start plus the committed
    // samples' periods) and a reading staged meanwhile stays staged, while the sample timer
    // keeps its beat: no reading is lost or taken twice. Only while recording.
    void continueInFreshStore();
    // A recording brought back after the program ended without saving it: the store
    // holds its samples, start, rate and units (until the first frame of the next Run
    // starts it afresh), and the control is as Stop leaves it with graph
    // data (Save and Print available, the next Run asks to save it first). Refused, with
    // nothing changed, while a recording runs or is armed, and for a recording with no
    // sample or more than a recording can hold.
    [[nodiscard]] bool restore(const Recording& recording);

    bool runEnabled() const { return runEnabled_; }
    bool stopEnabled() const { return stopEnabled_; }
    bool runPending() const { return runPending_; }
    bool recording() const { return recording_; }
    bool stopped() const { return stopped_; }
    bool graphDataExists() const { return graphDataExists_; }

    const LiveSampleStore& store() const { return store_; }
    const RecordingReadouts& readouts() const { return readouts_; }

private:
    void applySampleRate(int seconds);
    void disarm();
    void endRecording();
    // The store is waiting for the first reading after Run.
    bool armed() const { return runPending_ && stopped_; }

    LiveSampleStore& store_;
    // Tells every observer, in order.
    template <class Event> void tell(Event event) {
        for (RecordingObserver* observer : observers_) {
            (observer->*event)();
        }
    }

    std::vector<RecordingObserver*> observers_;
    RecordingReadouts readouts_;

    // Set by every valid frame, cleared by each commit.
    bool newReading_ = false;
    bool cursorPending_ = false;
    // Set by every Run; the next paint restarts the sample timer and clears it.
    bool timerRearm_ = false;
    bool runPending_ = false;
    bool recording_ = false;
    bool stopped_ = true;
    bool graphDataExists_ = false;
    bool runEnabled_ = false;
    bool stopEnabled_ = false;
};

} // namespace quelm
