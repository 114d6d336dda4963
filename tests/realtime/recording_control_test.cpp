/*
 * Drives RecordingControl through a RecordingHarness with frames, receive events that carry no
 * frame, sample timer ticks, Run answered with a rate or cancelled, Stop and link loss. It then
 * checks five flags and the store's sample count. Parameterised scenarios cover the state machine:
 * no meter, ready after the first frame, armed after a confirmed Run, recording from the first
 * frame after Run, and stopped. The separate tests cover the staging slot, the capacity of
 * kMostRecordedSamples, readouts, rate limits, the save question, the timer rearm at paint, the
 * cursor, view updates, continuing in a fresh store and restore.
 */
#include "realtime/recording_harness.h"
#include "support/utc_time_zone.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace quelm::test {
namespace {

// The recording flags that tell the states apart.
struct Flags {
    bool runEnabled;
    bool stopEnabled;
    bool runPending;
    bool recording;
    bool stopped;

    bool operator==(const Flags&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Flags& f) {
        return out << "{run " << f.runEnabled << ", stop " << f.stopEnabled << ", pending "
                   << f.runPending << ", recording " << f.recording << ", stopped " << f.stopped
                   << "}";
    }
};

// Armed already counts as recording while still reporting stopped; only the first frame after Run
// clears stopped.
constexpr Flags kNoMeter{false, false, false, false, true};
constexpr Flags kReady{true, false, false, false, true};
constexpr Flags kArmed{false, true, true, true, true};
constexpr Flags kRecording{false, true, false, true, false};
// Stopped looks like No meter until the next frame makes Run available.
constexpr Flags kStopped{false, false, false, false, true};

// Reads the flags in field order, so == compares all five.
Flags flagsOf(const RecordingControl& c) {
    return {c.runEnabled(), c.stopEnabled(), c.runPending(), c.recording(), c.stopped()};
}

using Step = std::function<void(RecordingHarness&)>;

// A frame stamped with the given calendar second and the harness's default reading.
Step frameAt(CalendarTime time) {
    return [time](RecordingHarness& h) { h.frame(time); };
}
// A receive event that yields no frame.
Step garbage() {
    return [](RecordingHarness& h) { h.garbage(); };
}
Step tick() {
    return [](RecordingHarness& h) { h.control.sampleTimerTick(); };
}
// std::nullopt stands for the rate dialog closed without OK.
Step runWith(std::optional<int> seconds) {
    return [seconds](RecordingHarness& h) { h.run(seconds); };
}
Step stop() {
    return [](RecordingHarness& h) { h.control.stop(); };
}
Step linkLost() {
    return [](RecordingHarness& h) { h.control.stopForLinkLoss(); };
}
// Frame then tick, once a second from the given time.
std::vector<Step> record(int samples, CalendarTime from) {
    std::vector<Step> steps;
    for (int i = 0; i < samples; ++i) {
        steps.push_back(frameAt(from + i));
        steps.push_back(tick());
    }
    return steps;
}

// Joins the step lists in the order given.
std::vector<Step> concat(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

struct Scenario {
    std::string name;
    std::vector<Step> steps;
    Flags flags;
    int sampleCount;

    // Prints only the name, so a failed scenario is reported by its name.
    friend void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }
};

class RecordingScenario : public ::testing::TestWithParam<Scenario> {};

// Each scenario runs from a new harness, so no state carries between scenarios.
TEST_P(RecordingScenario, EndsInStateWithCount) {
    RecordingHarness h;
    for (const auto& step : GetParam().steps) {
        step(h);
    }
    EXPECT_EQ(flagsOf(h.control), GetParam().flags);
    EXPECT_EQ(h.store.sampleCount(), GetParam().sampleCount);
}

// Key cases: a frame seen before Run is never committed while armed, the old samples stay until
// the first frame after the next Run resets the count to 0, and link loss goes back to no meter
// while keeping the samples.
const std::vector<Scenario> kScenarios = {
    {"StartsWithNoMeter", {}, kNoMeter, 0},
    {"FirstFrameMakesReady", {frameAt(100)}, kReady, 0},
    {"ReceiveEventWithoutFrameLeavesNoMeter", {garbage()}, kNoMeter, 0},
    {"RunBeforeAnyFrameIsNotCarriedOut", {runWith(2)}, kNoMeter, 0},
    {"StopWhileDisabledIsNotCarriedOut", {frameAt(100), stop()}, kReady, 0},
    {"ConfirmedRunArms", {frameAt(100), runWith(2)}, kArmed, 0},
    {"RunClosedWithoutOkStaysReady", {frameAt(100), runWith(std::nullopt)}, kReady, 0},
    {"FirstFrameAfterRunStartsRecording", {frameAt(100), runWith(1), frameAt(101)}, kRecording, 0},
    {"TickAfterFrameCommits", concat({{frameAt(100), runWith(1)}, record(3, 101)}), kRecording, 3},
    {"TickWithoutNewReadingCommitsNothing",
     concat({{frameAt(100), runWith(1)}, record(2, 101), {tick(), tick()}}), kRecording, 2},
    {"StaleReadingIsNotCommittedWhileArmed", {frameAt(100), runWith(1), tick()}, kArmed, 0},
    {"StopEndsRecording", concat({{frameAt(100), runWith(1)}, record(2, 101), {stop()}}), kStopped,
     2},
    {"FrameAfterStopMakesReadyAndKeepsSamples",
     concat({{frameAt(100), runWith(1)}, record(2, 101), {stop(), frameAt(110), tick()}}), kReady,
     2},
    {"RunAfterStopKeepsOldSamplesUntilFirstFrame",
     concat(
         {{frameAt(100), runWith(1)}, record(4, 101), {stop(), frameAt(110), runWith(1), tick()}}),
     kArmed, 4},
    {"FirstFrameAfterSecondRunRestartsCount",
     concat({{frameAt(100), runWith(1)},
             record(4, 101),
             {stop(), frameAt(110), runWith(1)},
             {frameAt(111)}}),
     kRecording, 0},
    {"LinkLossStopsAndKeepsSamples",
     concat({{frameAt(100), runWith(1)}, record(3, 101), {linkLost()}}), kNoMeter, 3},
    {"LinkLossWhileArmedKeepsOldSamples",
     concat({{frameAt(100), runWith(1)},
             record(3, 101),
             {stop(), frameAt(110), runWith(1), linkLost(), frameAt(120)}}),
     kReady, 3},
    {"FrameAfterLinkLossMakesReady",
     concat({{frameAt(100), runWith(1)}, record(3, 101), {linkLost(), frameAt(200)}}), kReady, 3},
    {"StopWhileArmedKeepsOldSamples",
     concat({{frameAt(100), runWith(1)},
             record(3, 101),
             {stop(), frameAt(110), runWith(1), stop(), frameAt(111)}}),
     kReady, 3},
    {"RunAfterStopWhileArmedStartsAfresh",
     concat({{frameAt(100), runWith(1)},
             record(3, 101),
             {stop(), frameAt(110), runWith(1), stop(), frameAt(111), runWith(1), frameAt(120)}}),
     kRecording, 0},
};

// The scenario names become the test names, so each must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(StateMachine, RecordingScenario, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& param) {
                             return param.param.name;
                         });

TEST(RecordingControl, StagingSlotFollowsTheCountAndCommitsTheLatestReading) {
    RecordingHarness h;
    h.frame(100);
    h.run(1);
    h.frame(101, {1, 2, 3, 4, 5});
    // A second frame before the tick replaces the staged reading, so the tick commits {6, 7, 8, 9,
    // 10}.
    h.frame(101, {6, 7, 8, 9, 10}); // overwrites the slot before the tick
    h.control.sampleTimerTick();
    h.frame(102, {11, 12, 13, 14, 15});
    EXPECT_EQ(h.store.sampleAt(0), (ChannelValues{6, 7, 8, 9, 10}));
    // sampleAt at the index equal to the count reads the staged reading, while committed lists
    // only ticked samples: one AirV value, 8.
    EXPECT_EQ(h.store.sampleAt(1), (ChannelValues{11, 12, 13, 14, 15}));
    ASSERT_EQ(h.store.committed(AirV).size(), 1u);
    EXPECT_EQ(h.store.committed(AirV)[0], 8.0f);
}

TEST(RecordingControl, MeterSlowerThanTheSampleRateCommitsOncePerFrame) {
    // A 1 s sample timer and a frame every 2 s: every other tick commits nothing.
    RecordingHarness h;
    h.frame(0);
    h.run(1);
    int commitsAtOddTicks = 0;
    // Twenty ticks at 1 s and frames at every even second give ten frames; the frame at 0 came
    // before Run and is not committed, so exactly 10 samples are expected.
    for (int ms = 1000; ms <= 20000; ms += 1000) {
        if (ms % 2000 == 0) {
            h.frame(ms / 1000);
        }
        const int before = h.store.sampleCount();
        h.control.sampleTimerTick();
        if (ms % 2000 != 0 && h.store.sampleCount() != before) {
            ++commitsAtOddTicks;
        }
    }
    EXPECT_EQ(commitsAtOddTicks, 0);
    EXPECT_EQ(h.store.sampleCount(), 10);
}

TEST(RecordingControl, StopsByItselfAtFiveThousandSamples) {
    RecordingHarness h;
    h.frame(0);
    h.run(1);
    // Ten frames more than the store holds; the recording stops at the limit and the later frames
    // make Run available again.
    for (int i = 1; i <= kMostRecordedSamples + 10; ++i) {
        h.frame(i);
        h.control.sampleTimerTick();
    }
    EXPECT_EQ(h.store.sampleCount(), kMostRecordedSamples);
    EXPECT_EQ(h.control.readouts().dataNo, "5000");
    EXPECT_FALSE(h.control.recording());
    EXPECT_FALSE(h.control.stopEnabled());
    // The frames after the stop made Run available again.
    EXPECT_TRUE(h.control.runEnabled());
}

TEST(RecordingControl, CapacityCheckRunsOnReceiveEventsWithoutFrames) {
    RecordingHarness h;
    h.frame(0);
    h.run(1);
    // The first reading after Run starts the recording and each tick commits one sample, so the
    // count reaches the limit while the control still records.
    for (int i = 1; i <= kMostRecordedSamples; ++i) {
        h.control.acceptReading({}, i); // frames whose end-of-event check is held back
        h.control.sampleTimerTick();
    }
    ASSERT_TRUE(h.control.recording());
    // A receive event with no frame runs the capacity check and stops the recording.
    h.garbage();
    EXPECT_FALSE(h.control.recording());
    EXPECT_TRUE(h.control.stopped());
    EXPECT_FALSE(h.control.stopEnabled());
}

TEST(RecordingControl, RunAfterAFullRecordingSurvivesAReceiveEventWithoutFrame) {
    RecordingHarness h;
    h.frame(0);
    h.run(1);
    for (int i = 1; i <= kMostRecordedSamples; ++i) {
        h.frame(i);
        h.control.sampleTimerTick();
    }
    h.garbage(); // the capacity stop
    h.frame(9000);
    h.run(1);
    // The old recording's count is still at the limit here, yet this event must not stop the new
    // Run.
    h.garbage(); // the count is still 5000 until the next frame
    h.frame(9001);
    EXPECT_EQ(flagsOf(h.control), kRecording);
    EXPECT_EQ(h.store.sampleCount(), 0);
}

TEST(RecordingControl, StopAfterAnInterruptedRunKeepsTheNextRecording) {
    // Stop before the first frame after Run, then a whole recording: its samples
    // and its start time must survive the Stop that ends it.
    RecordingHarness h;
    // Trace: armed at 100, stopped while armed, armed again at 200; frame 300 starts the
    // recording, 301 is the second commit, and the frame at 302 after Stop must keep both samples
    // and the start second 300.
    h.frame(100);
    h.run(1);
    h.control.stop();
    h.frame(200);
    h.run(1);
    h.frame(300);
    h.control.sampleTimerTick();
    h.frame(301);
    h.control.sampleTimerTick();
    h.control.stop();
    h.frame(302);
    EXPECT_EQ(h.store.sampleCount(), 2);
    EXPECT_EQ(h.store.startTime(), 300);
}

TEST(RecordingControl, StopStaysAvailableWhenTheLinkIsLostDuringTheRateDialog) {
    // Prompts that lose the link while the rate dialog is open.
    struct LinkLostDuringDialog : ScriptedRunPrompts {
        RecordingControl* control = nullptr;
        std::optional<int> askSampleRateSeconds(int preset) override {
            control->stopForLinkLoss();
            return ScriptedRunPrompts::askSampleRateSeconds(preset);
        }
    };
    LiveSampleStore store;
    RecordingControl control(store);
    LinkLostDuringDialog prompts;
    prompts.control = &control;
    control.acceptReading({}, 100);
    control.run(prompts);
    // The control is still armed after the dialog, even though the link was lost during it.
    EXPECT_EQ(flagsOf(control), kArmed);
    control.acceptReading({}, 110);
    EXPECT_EQ(flagsOf(control), kRecording);
    control.stop();
    EXPECT_FALSE(control.recording());
}

TEST(RecordingControl, ReadoutsShowStartTimeCountAndRate) {
    useUtcTimeZone();
    RecordingHarness h;
    h.frame(100);
    h.run(3);
    // The rate readout is set when Run is confirmed, while the sample count stays blank until a
    // commit.
    EXPECT_EQ(h.control.readouts().sampleRate, "3");
    EXPECT_EQ(h.control.readouts().dataNo, "");
    h.frame(1700000000); // 2023-11-14 22:13:20 UTC
    // The first frame after Run sets the start second; the frame two seconds later only replaces
    // the staged reading.
    h.frame(1700000002);
    EXPECT_EQ(h.control.readouts().startTime, "") << "rewritten only at a commit";
    h.control.sampleTimerTick();
    // Shown in the zone set at the start of the test; the store's start is the first frame's
    // second, not the committed frame's.
    EXPECT_EQ(h.control.readouts().startTime, "14/11/23 22:13:20");
    EXPECT_EQ(h.control.readouts().dataNo, "1");
    EXPECT_EQ(h.store.startTime(), 1700000000);
}

// The rate answered in the dialog (nullopt when cancelled), the expected sample period in ms and
// the rate readout.
struct RateCase {
    std::optional<int> entered;
    int periodMs;
    std::string readout;

    friend void PrintTo(const RateCase& rate, std::ostream* out) {
        *out << (rate.entered ? std::to_string(*rate.entered) : "closed without OK");
    }
};

class SampleRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(SampleRate, AppliesWholeSecondsOfAtLeastOne) {
    RecordingHarness h;
    h.frame(100);
    h.run(GetParam().entered);
    EXPECT_EQ(h.store.samplePeriod(), std::chrono::milliseconds(GetParam().periodMs));
    EXPECT_EQ(h.control.readouts().sampleRate, GetParam().readout);
}

// 0 and -5 become 1 s, a cancelled dialog leaves period 0 and a blank readout, and INT32_MAX
// becomes 2147483 s, the largest whole second count whose 2147483000 ms period fits in an int.
INSTANTIATE_TEST_SUITE_P(RunCommand, SampleRate,
                         ::testing::Values(RateCase{1, 1000, "1"}, RateCase{7, 7000, "7"},
                                           RateCase{0, 1000, "1"}, RateCase{-5, 1000, "1"},
                                           RateCase{std::nullopt, 0, ""},
                                           RateCase{2147483647, 2147483000, "2147483"}));

TEST(RecordingControl, RunPresetsThePreviousRate) {
    RecordingHarness h;
    h.frame(100);
    h.run(4);
    h.frame(101);
    h.control.stop();
    h.frame(102);
    h.run(2);
    // The first Run presets 1; the next presets 4, the rate confirmed before it.
    EXPECT_EQ(h.prompts.presets, (std::vector<int>{1, 4}));
}

TEST(RecordingControl, EveryRunAfterAConfirmedRunAsksTheSaveQuestion) {
    RecordingHarness h;
    h.frame(100);
    h.run(std::nullopt); // closed without OK: no recording was started
    h.frame(101);
    h.run(1);
    // No question yet: the only earlier Run was cancelled, so there was no recording to save.
    EXPECT_EQ(h.prompts.questionsAsked, 0);
    EXPECT_TRUE(h.control.graphDataExists());

    h.frame(102);
    h.control.stop();
    h.frame(103);
    h.prompts.saveAnswer = true;
    h.run(std::nullopt);
    EXPECT_EQ(h.prompts.questionsAsked, 1);
    EXPECT_EQ(h.prompts.saves, 1);
    // Three dialogs so far, and on the third Run the save question came first.
    EXPECT_EQ(h.prompts.presets.size(), 3u) << "the rate dialog follows the question";

    h.prompts.saveAnswer = false;
    h.run(1);
    EXPECT_EQ(h.prompts.questionsAsked, 2);
    EXPECT_EQ(h.prompts.saves, 1);
    // Declining to save leaves the previous graph data in place.
    EXPECT_TRUE(h.control.graphDataExists());
}

TEST(RecordingControl, EveryRunRearmsTheTimerOnceAtTheNextPaint) {
    RecordingHarness h;
    EXPECT_EQ(h.control.graphPainted(), std::nullopt);
    h.frame(100);
    h.run(std::nullopt);
    // Run sets the value even when the dialog is cancelled, and it is read once at the next paint.
    EXPECT_EQ(h.control.graphPainted(), std::chrono::milliseconds{0})
        << "set even when the dialog was cancelled";
    h.run(5);
    EXPECT_EQ(h.control.graphPainted(), std::chrono::milliseconds{5000});
    // A second read gives nothing until the next Run.
    EXPECT_EQ(h.control.graphPainted(), std::nullopt);
}

TEST(RecordingControl, ACommitAsksForTheCursorLineStopAndLinkLossTakeItBack) {
    RecordingHarness h;
    h.frame(100);
    h.run(1);
    h.frame(101);
    h.control.sampleTimerTick();
    // A commit asks for the cursor line and notifies the observer once.
    EXPECT_TRUE(h.control.cursorPending());
    EXPECT_EQ(h.observer.commits, 1);
    h.control.stop();
    EXPECT_FALSE(h.control.cursorPending());

    h.frame(102);
    h.run(1);
    h.frame(103);
    h.control.sampleTimerTick();
    EXPECT_TRUE(h.control.cursorPending());
    h.control.stopForLinkLoss();
    EXPECT_FALSE(h.control.cursorPending());
}

TEST(RecordingControl, ViewsUpdateOnConfirmedRunAndFreshStore) {
    RecordingHarness h;
    h.frame(100);
    h.run(std::nullopt);
    // A cancelled Run updates no view; a confirmed Run and the first frame after it, which empties
    // the store, each update the views once, and later frames do not.
    EXPECT_EQ(h.observer.viewUpdates, 0);
    h.run(1);
    EXPECT_EQ(h.observer.viewUpdates, 1);
    h.frame(101);
    EXPECT_EQ(h.observer.viewUpdates, 2);
    h.frame(102);
    EXPECT_EQ(h.observer.viewUpdates, 2);
}

// A recording cut into files: each file's samples are saved, then the store goes on afresh.
// Readings numbered 1, 2, ... show that none is lost or taken twice at a cut, and the
// starts that each file's first sample is where the one before left off.
TEST(RecordingControl, AFreshStoreGoesOnWithTheNextSampleAfterACut) {
    constexpr int kRate = 2;
    constexpr CalendarTime kFirst = 101;
    RecordingHarness h;
    std::vector<std::vector<float>> files;
    std::vector<std::int64_t> starts;
    // Stages a frame at second 100+n whose AirT is n, so committed(AirT) shows which readings each
    // file took.
    const auto reading = [&h](int n) { h.frame(100 + n, {float(n), 25.0f, 3.0f, 1.0f, 0.5f}); };
    const auto commit = [&](int n) {
        reading(n);
        h.control.sampleTimerTick();
    };
    const auto saveFile = [&] {
        const auto samples = h.store.committed(AirT);
        files.emplace_back(samples.begin(), samples.end());
        starts.push_back(h.store.startTime());
    };
    h.frame(99);
    h.run(kRate);
    commit(1);
    commit(2);
    saveFile();
    // Empties the store but keeps recording: the file's start moves on by count × rate, so 101 + 2
    // × 2 = 105 here.
    h.control.continueInFreshStore(); // as record cuts: right after the commit
    EXPECT_EQ(h.store.sampleCount(), 0);
    EXPECT_EQ(h.control.readouts().dataNo, "0");
    EXPECT_EQ(flagsOf(h.control), kRecording) << "no new Run: the timer keeps its beat";
    commit(3);
    commit(4);
    reading(5);
    saveFile();
    h.control.continueInFreshStore(); // a reading staged before the cut stays staged
    // The first tick after the cut commits the reading that was staged before it, so reading 5
    // opens the third file.
    h.control.sampleTimerTick();
    commit(6);
    saveFile();

    EXPECT_EQ(files, (std::vector<std::vector<float>>{{1, 2}, {3, 4}, {5, 6}}));
    // The starts follow from count × rate and not from frame times: 101, 105 and 109.
    EXPECT_EQ(starts, (std::vector<std::int64_t>{kFirst, kFirst + 2 * kRate, kFirst + 4 * kRate}));
}

TEST(RecordingControl, OnlyARunningRecordingGoesOnInAFreshStore) {
    // Armed (before any recording frame) and stopped: continueInFreshStore must change neither the
    // count nor the start.
    for (const bool armed : {true, false}) {
        RecordingHarness h;
        h.frame(99);
        h.run(1);
        if (!armed) {
            h.frame(100);
            h.control.sampleTimerTick();
            h.control.stop();
        }
        const LiveSampleStore before = h.store;
        h.control.continueInFreshStore();
        EXPECT_EQ(h.store.sampleCount(), before.sampleCount()) << (armed ? "armed" : "stopped");
        EXPECT_EQ(h.store.startTime(), before.startTime()) << (armed ? "armed" : "stopped");
    }
}

// Builds a recording with AirT 20+i and last channel i for sample i, a fixed start second and the
// given rate.
Recording recordingOf(int samples, std::int32_t rate) {
    Recording recording;
    recording.start = recordingStartAt(1700000000); // 2023-11-14 22:13:20 UTC
    recording.sampleRate = rate;
    for (int i = 0; i < samples; ++i) {
        recording.samples.push_back({20.0f + float(i), 25.0f, 3.5f, 100.0f, float(i)});
    }
    return recording;
}

TEST(RecordingControl, ARestoredRecordingIsAsStopLeavesOne) {
    useUtcTimeZone();
    RecordingHarness h;
    h.frame(100);
    Recording restored = recordingOf(4, 3);
    restored.units = {.tempInF = 1,
                      .tempUnitText = "F",
                      .velocityUnitIndex = 1,
                      .velocityUnitText = "ft/min",
                      .velocityFactor = 196.87f};
    ASSERT_TRUE(h.control.restore(restored));

    // A frame came before the restore, so Run stays enabled and the control reads as ready.
    EXPECT_EQ(flagsOf(h.control), kReady) << "stopped; Run stays as the meter made it";
    EXPECT_TRUE(h.control.graphDataExists());
    EXPECT_EQ(h.observer.viewUpdates, 1);
    ASSERT_EQ(h.store.sampleCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h.store.sampleAt(i), restored.samples[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(h.store.startTime(), 1700000000);
    EXPECT_EQ(h.store.samplePeriod(), SamplePeriod{3});
    EXPECT_EQ(h.control.readouts().startTime, "14/11/23 22:13:20");
    EXPECT_EQ(h.control.readouts().dataNo, "4");
    EXPECT_EQ(h.control.readouts().sampleRate, "3");
    // With no unit set passed in, the store returns the units stored with the restored recording.
    EXPECT_EQ(h.store.recordingUnits(DisplayUnitState{}), restored.units)
        << "the units it was recorded with";

    h.control.sampleTimerTick();
    EXPECT_EQ(h.store.sampleCount(), 4) << "a stopped recording commits nothing";
    h.run(1);
    EXPECT_EQ(h.prompts.questionsAsked, 1) << "Run asks to save it first";
    EXPECT_EQ(h.prompts.presets.back(), 3) << "the rate dialog starts at its rate";
    h.frame(200);
    // The first frame after the new Run empties the restored samples.
    EXPECT_EQ(h.store.sampleCount(), 0) << "the new recording starts afresh";
    const DisplayUnitState meterUnits;
    // With no restored units left, the store returns the very object passed in.
    EXPECT_EQ(&h.store.recordingUnits(meterUnits), &meterUnits) << "in the meter's units";
}

TEST(RecordingControl, ARestoreIsRefusedWhereItWouldLoseOrNotFitARecording) {
    struct Case {
        const char* what;
        std::vector<Step> before;
        Recording recording;
    };
    // Each case must be refused and leave the flags and count as they were: recording, armed, an
    // empty recording, and one sample more than kMostRecordedSamples.
    const Case cases[] = {
        {"while recording", concat({{frameAt(100), runWith(1)}, record(2, 101)}),
         recordingOf(3, 1)},
        {"while armed", {frameAt(100), runWith(1)}, recordingOf(3, 1)},
        {"no sample", {frameAt(100)}, recordingOf(0, 1)},
        {"more than the store holds", {frameAt(100)}, recordingOf(kMostRecordedSamples + 1, 1)},
    };
    for (const Case& c : cases) {
        RecordingHarness h;
        for (const Step& step : c.before) {
            step(h);
        }
        const Flags flags = flagsOf(h.control);
        const int count = h.store.sampleCount();
        EXPECT_FALSE(h.control.restore(c.recording)) << c.what;
        EXPECT_EQ(flagsOf(h.control), flags) << c.what;
        EXPECT_EQ(h.store.sampleCount(), count) << c.what;
    }
}

TEST(RecordingControl, ARestoredRateIsAtLeastOneWholeSecond) {
    RecordingHarness h;
    // A rate of 0 is restored as 1 s; no frame has come, yet the restore is accepted.
    ASSERT_TRUE(h.control.restore(recordingOf(2, 0)));
    EXPECT_EQ(h.store.samplePeriod(), SamplePeriod{1});
    EXPECT_EQ(h.control.readouts().sampleRate, "1");
}

} // namespace
} // namespace quelm::test
