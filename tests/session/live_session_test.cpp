// The live session on its own, as the window's document and `quelm-cli record` use it: a
// frame fed to its applier reaches the recording, the alarms and, once committed, the
// journal, with the frame's units and the session's Y axis; a restored recording comes
// back out of it as it went in.

#include "core/session/live_session.h"

#include "core/formats/recording_journal.h"
#include "core/realtime/live_journal.h"
#include "support/frame_builder.h"
#include "support/temp_dir.h"
#include "support/utc_time_zone.h"

#include <gtest/gtest.h>

namespace quelm::test {
namespace {

constexpr CalendarTime kStart = 1796571910;
constexpr int kRateSeconds = 2;

class LiveSessionTest : public ::testing::Test {
protected:
    void SetUp() override { useUtcTimeZone(); }

    void receive(const FrameBuilder& frame, CalendarTime time) {
        const Result<MeterReading> reading = session.reading().apply(frame, time);
        ASSERT_TRUE(reading.ok()) << reading.reason();
    }

    TempDir dir;
    LiveJournal journal{dir.path()};
    AlarmLimits limits;
    LiveSession session{[this] { return limits; }, &journal, YScale{50, -2}};
};

TEST_F(LiveSessionTest, AFrameReachesTheRecordingTheAlarmsAndOnceCommittedTheJournal) {
    limits.airTHigh = 30.0f;
    const FrameBuilder hot = FrameBuilder()
                                 .clear(frame::kCelsius)
                                 .set(frame::kFahrenheit)
                                 .real(frame::kAirT, 35.0f)
                                 .real(frame::kIrT, 36.0f);
    receive(hot, kStart - 1); // makes Run available
    PresetRunPrompts prompts(kRateSeconds);
    session.recording().run(prompts);
    receive(hot, kStart); // the recording starts at this frame
    EXPECT_TRUE(session.alarms().flags().airTHigh) << "judged against the limits given";
    EXPECT_FALSE(session.alarms().flags().airTLow);

    const SampleTick tick = session.sampleTick();
    ASSERT_TRUE(tick.committed);
    ASSERT_EQ(session.store().sampleCount(), 1);
    EXPECT_EQ(session.store().sampleAt(0)[AirT], 35.0f);
    const Status kept = tick.journal.status;
    ASSERT_TRUE(kept.ok()) << kept.reason();
    EXPECT_FALSE(journal.path().empty()) << "journaled at the commit";
    const JournalReadResult read = readJournal(journal.path());
    ASSERT_TRUE(read.ok()) << read.reason();
    const Recording saved = session.snapshot();
    EXPECT_EQ(read.recording.samples, saved.samples);
    EXPECT_EQ(read.recording.start.seconds, kStart);
    EXPECT_EQ(read.recording.sampleRate, kRateSeconds);
    EXPECT_EQ(read.recording.units.tempInF, 1) << "the units of the frame";
    EXPECT_EQ(read.recording.units, saved.units);
    EXPECT_EQ(read.recording.yAxis, (YAxis{50, -2})) << "the session's Y axis";

    const std::filesystem::path path = journal.path();
    ASSERT_TRUE(session.discardJournal().ok());
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The meter shows C and m/s while the restored recording was made in F and km/h: it is
// saved and journaled in its own units, and the next recording takes the meter's.
TEST_F(LiveSessionTest, ARestoredRecordingIsSavedAsItWasRecorded) {
    Recording recorded;
    recorded.samples = {{21.0f, 25.0f, 3.0f, 880.0f, 24.9f}, {22.0f, 26.0f, 3.5f, 900.0f, 25.5f}};
    recorded.start = recordingStartAt(kStart);
    recorded.sampleRate = kRateSeconds;
    recorded.units = {.tempInF = 1,
                      .tempUnitText = "F",
                      .velocityUnitIndex = KmPerHour,
                      .velocityUnitText = "km/h",
                      .velocityFactor = 3.6f};
    recorded.yAxis = {20, 5};
    const FrameBuilder metric = FrameBuilder().set(frame::kCelsius);
    receive(metric, kStart + 100);
    ASSERT_TRUE(session.restore(recorded));
    receive(metric, kStart + 101);
    const DisplayUnitState meterUnits = session.reading().state().units;
    ASSERT_EQ(meterUnits.tempUnitText, "C");

    const Recording saved = session.snapshot();
    EXPECT_EQ(saved.samples, recorded.samples);
    EXPECT_EQ(saved.start, recorded.start);
    EXPECT_EQ(saved.sampleRate, recorded.sampleRate);
    EXPECT_EQ(saved.units, recorded.units);
    EXPECT_EQ(saved.yAxis, recorded.yAxis);
    ASSERT_TRUE(journal.follow(session.store(), session.recordingUnits(), session.yScale()).ok());
    EXPECT_EQ(readJournal(journal.path()).recording.units, recorded.units);

    PresetRunPrompts prompts(kRateSeconds);
    ASSERT_TRUE(session.run(prompts).ok());
    EXPECT_EQ(session.snapshot().units, recorded.units) << "until the new recording starts";
    receive(metric, kStart + 200);
    session.recording().sampleTimerTick();
    EXPECT_EQ(session.snapshot().units, meterUnits);
}

// Run's question whether to save the recording first: a No gives the recording up, with
// its journal, once the new recording is on its way; a Yes leaves the journal to the save.
TEST(LiveSessionRun, ARecordingDeclinedAtRunGoesWithItsJournal) {
    class Answers final : public RunPrompts {
    public:
        Answers(bool save, std::optional<int> rate) : save_(save), rate_(rate) {}
        bool askSaveExistingData() override { return save_; }
        void saveExistingData() override {}
        std::optional<int> askSampleRateSeconds(int) override { return rate_; }

    private:
        bool save_;
        std::optional<int> rate_;
    };
    struct Case {
        const char* answers;
        Answers prompts;
        bool removed;
    };
    Case cases[] = {
        {"No, then a rate", Answers(false, kRateSeconds), true},
        {"No, then the rate dialog closed", Answers(false, std::nullopt), false},
        {"Yes, then a rate", Answers(true, kRateSeconds), false},
    };
    for (Case& c : cases) {
        TempDir dir;
        LiveJournal journal(dir.path());
        LiveSession session([] { return AlarmLimits{}; }, &journal);
        const FrameBuilder reading;
        ASSERT_TRUE(session.reading().apply(reading, kStart - 1).ok());
        PresetRunPrompts first(kRateSeconds);
        ASSERT_TRUE(session.run(first).ok()) << "nothing recorded yet to ask about";
        ASSERT_TRUE(session.reading().apply(reading, kStart).ok());
        ASSERT_TRUE(session.sampleTick().journal.status.ok());
        session.recording().stop();
        const std::filesystem::path recorded = journal.path();
        ASSERT_TRUE(std::filesystem::exists(recorded));

        ASSERT_TRUE(session.reading().apply(reading, kStart + 10).ok());
        EXPECT_TRUE(session.run(c.prompts).ok()) << c.answers;
        EXPECT_EQ(!std::filesystem::exists(recorded), c.removed) << c.answers;
    }
}

} // namespace
} // namespace quelm::test
