/*
 * Tests LiveJournal, which keeps a journal file of the recording so far for a window that calls
 * follow(store, units, yScale) after every commit. The fixture drives a RecordingHarness with
 * frames, Run and sample timer ticks, commits readings one second apart and follows each one. It
 * then reads each journal back with readJournal to compare samples, start, rate, units and Y axis.
 * The tests cover these cases: no file before the first sample, one file for each fresh recording,
 * discard deleting the file, catching up after a failed follow, and FallbackJournal moving a whole
 * recording to the next folder when a small tmpfs fills.
 */
#include "core/realtime/fallback_journal.h"
#include "core/realtime/live_journal.h"

#include "realtime/recording_harness.h"

#include "support/recorded_store.h"
#include "support/temp_dir.h"
#ifndef _WIN32
#include "support/small_tmpfs.h"
#endif
#include "support/utc_time_zone.h"
#include "support/windows_skips.h"

#include <gtest/gtest.h>

#include <functional>

namespace quelm::test {
namespace {

namespace fs = std::filesystem;

// The start second shared by the tests; startRecording feeds a frame one second before it, so the
// first commit's frame is stamped exactly kStart.
constexpr CalendarTime kStart = 1796571910;

// Gives each index its own five channel values, so readings(first, count) can rebuild the expected
// sequence; for example k = 2 gives {22, 23, 1.75, 20, 0.5}.
ChannelValues reading(int k) {
    const float f = static_cast<float>(k);
    return {20.0f + f, 25.0f - f, 1.5f + f / 8, 10.0f * f, 0.25f * f};
}

// The program's recording with the keeper following it as the window does: after every
// commit, with the units and the Y axis of that moment.
class LiveJournalTest : public ::testing::Test {
protected:
    // Runs before each test, so the start-time comparisons see the zone that useUtcTimeZone sets
    // and not the machine's.
    void SetUp() override { useUtcTimeZone(); }

    // Leaves the harness armed, so the frame of the next commit (stamped start) is the first one
    // after Run and begins the recording at that second.
    void startRecording(CalendarTime start, int seconds = 1) {
        // A Stop leaves Run disabled until the next frame arrives, so a recording that can still
        // be stopped is stopped and given a frame before the new Run.
        if (h_.control.stopEnabled()) {
            h_.control.stop();
            h_.frame(start - 1);
        }
        h_.frame(start - 1);
        h_.run(seconds);
        time_ = start;
    }
    // One reading, committed at the next tick; the keeper follows.
    void commit(int k) {
        // time_ advances one second per commit, so commits at kStart give frames kStart, kStart+1,
        // ...; the tick moves the staged reading into the store before the journal follows it.
        h_.frame(time_++, reading(k));
        h_.control.sampleTimerTick();
        const Status followed = journal_.follow(h_.store, units_, yScale_);
        ASSERT_TRUE(followed.ok()) << followed.reason();
    }
    // Expects a whole, undamaged journal (no dropped entries); a failed read is recorded as a test
    // failure and the recording read so far is still returned.
    Recording journaled(const fs::path& path) const {
        const JournalReadResult read = readJournal(path);
        EXPECT_TRUE(read.ok()) << read.reason();
        EXPECT_TRUE(read.dropped.empty()) << read.reason();
        return read.recording;
    }
    // Expected samples for indices first .. first+count-1, built with the same reading(k) the
    // commits use.
    std::vector<ChannelValues> readings(int first, int count) const {
        std::vector<ChannelValues> values;
        for (int k = first; k < first + count; ++k) {
            values.push_back(reading(k));
        }
        return values;
    }

    TempDir dir_;
    RecordingHarness h_;
    // Starts in Celsius and m/s; the first test switches to Fahrenheit mid-recording to show that
    // the journal holds the units of the last follow.
    DisplayUnitState units_{.tempInF = 0,
                            .tempUnitText = "C",
                            .velocityUnitIndex = MetresPerSecond,
                            .velocityUnitText = "m/s",
                            .velocityFactor = 1.0f};
    YScale yScale_;
    // Declared after dir_, so the temporary folder exists before the journal takes its path.
    LiveJournal journal_{dir_.path()};
    // Calendar second of the next commit's frame, reset by startRecording.
    CalendarTime time_ = 0;
};

TEST_F(LiveJournalTest, EveryCommitIsJournaledWithTheUnitsAndAxisOfTheMoment) {
    // Following a store that has no committed sample succeeds but writes nothing.
    EXPECT_TRUE(journal_.follow(h_.store, units_, yScale_).ok());
    EXPECT_TRUE(journal_.path().empty()) << "no journal before the first sample";

    startRecording(kStart, 2);
    commit(0);
    const fs::path path = journal_.path();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.parent_path(), dir_.path());
    // The journal the keeper has open counts as in use.
    EXPECT_TRUE(journalInUse(path));
    commit(1);
    units_.tempInF = 1;
    units_.tempUnitText = "F";
    // Changed before the third commit, so only the last follow can have written Fahrenheit and
    // this axis into the journal.
    yScale_ = {.yGain = 100, .yOffset = -2};
    commit(2);

    // Later commits append to the first file; no new file is opened for each commit.
    EXPECT_EQ(journal_.path(), path);
    const Recording recording = journaled(path);
    EXPECT_EQ(recording.samples, readings(0, 3));
    EXPECT_EQ(recording.start, recordingStartAt(kStart));
    // The rate given to startRecording(kStart, 2).
    EXPECT_EQ(recording.sampleRate, 2);
    EXPECT_EQ(recording.units, units_);
    EXPECT_EQ(recording.yAxis, (YAxis{100, -2}));
}

TEST_F(LiveJournalTest, AFreshRecordingGetsItsOwnJournalAndTheUnsavedOneIsKept) {
    startRecording(kStart);
    commit(0);
    commit(1);
    const fs::path first = journal_.path();
    // Stops the first recording and starts another whose first frame is kStart+60, so the keeper
    // must open a second file.
    startRecording(kStart + 60);
    commit(7);

    ASSERT_NE(journal_.path(), first);
    EXPECT_EQ(journaled(journal_.path()).samples, readings(7, 1));
    EXPECT_EQ(journaled(first).samples, readings(0, 2));
    EXPECT_TRUE(interruptedJournals(dir_.path()).empty())
        << "the unsaved recording is kept, and held while its program runs";
    EXPECT_TRUE(journalInUse(first));
}

TEST_F(LiveJournalTest, EachWayTheStoreRestartsIsTakenForAFreshRecording) {
    // Each restart keeps the start second, the rate and the first sample the journal holds:
    // only the recording's identity tells the new recording from more of the old one.
    struct Case {
        const char* name;
        std::function<void(RecordedStore&)> restart;
    };
    // In each restart the store ends up with reading(0) first at kStart and rate 1, so only the
    // recording's identity can reveal the change.
    const std::vector<Case> cases = {
        {"a new Run", [](RecordedStore& r) { r.recorder.stop().add(reading(0)).add(reading(1)); }},
        {"the next file of a series",
         [](RecordedStore& r) {
             r.control.continueInFreshStore();
             r.recorder.add(reading(0));
         }},
        {"a restored recording",
         [](RecordedStore& r) {
             r.recorder.stop();
             ASSERT_TRUE(r.control.restore(r.store.snapshot({}, {})));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh keeper and store for each case, so one restart cannot see the journal of
        // another.
        LiveJournal journal(dir_.path());
        RecordedStore recorded(1, kStart);
        // Commits readings 0, 1 and 2 into a store with rate 1 starting at kStart.
        recorded.recorder.addMany(3, reading);
        const LiveSampleStore& store = recorded.store;
        ASSERT_TRUE(journal.follow(store, units_, yScale_).ok());
        const fs::path before = journal.path();
        c.restart(recorded);
        ASSERT_TRUE(journal.follow(store, units_, yScale_).ok());
        EXPECT_NE(journal.path(), before);
        // The new journal holds exactly what the store holds, so none of the old recording's
        // samples are carried over.
        EXPECT_EQ(journaled(journal.path()).samples.size(), std::size_t(store.sampleCount()));
        // The new journal is discarded and the old one is deleted by hand, which leaves the folder
        // as it was for the next case.
        ASSERT_TRUE(journal.discard().ok());
        fs::remove(before);
    }
}

TEST_F(LiveJournalTest, DiscardRemovesTheJournalAndLaterSamplesStartANewWholeOne) {
    startRecording(kStart);
    commit(0);
    commit(1);
    const fs::path saved = journal_.path();
    ASSERT_TRUE(journal_.discard().ok()); // a Save while the recording goes on
    EXPECT_FALSE(fs::exists(saved));
    EXPECT_TRUE(journal_.path().empty());

    // The next commit after a discard writes a new file with every sample since the recording's
    // start (0, 1 and 2), not only the one committed after the discard.
    commit(2);
    ASSERT_FALSE(journal_.path().empty());
    EXPECT_EQ(journaled(journal_.path()).samples, readings(0, 3));
    ASSERT_TRUE(journal_.discard().ok());
    // Nothing is left behind once the last journal is discarded.
    EXPECT_TRUE(fs::is_empty(dir_.path()));
}

TEST_F(LiveJournalTest, SamplesThatCouldNotBeJournaledGoInTheNextAppend) {
    // This keeper points into a folder that does not exist yet; the fixture's journal_ still
    // follows each commit in dir_.
    LiveJournal journal(dir_.path() / "later");
    startRecording(kStart);
    commit(0);
    const Status missing = journal.follow(h_.store, units_, yScale_);
    // The failure must reach the caller with a reason that names the missing folder.
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.reason().find("its folder does not exist"), std::string::npos)
        << missing.reason();

    fs::create_directory(dir_.path() / "later");
    commit(1);
    ASSERT_TRUE(journal.follow(h_.store, units_, yScale_).ok());
    // Reading 0, which could not be written earlier, is written together with reading 1.
    EXPECT_EQ(journaled(journal.path()).samples, readings(0, 2));
}

// `quelm-cli record` keeps its journal beside its FILE: when that disk fills, the whole
// recording goes on in a journal in the next place, and the part left behind goes.
TEST_F(LiveJournalTest, AFullDiskMovesTheWholeRecordingToTheNextPlaceThatTakesIt) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsCannotMountATmpfs;
#else
    // Bounds the loop that waits for the move, so a keeper that never moves cannot loop forever.
    constexpr int kMostCommits = 400; // far more than a page of journal takes
    SmallTmpfs disk(16 * SmallTmpfs::pageSize());
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.whyNot();
    }
    const fs::path fallback = dir_.path() / "state";
    const fs::path meant = disk.path() / "hall.RavDat";
    // Folders are tried in the order given: the tmpfs beside the destination first, then the state
    // folder.
    FallbackJournal journal({disk.path(), fallback});
    // The journal records this file name, and the check after the move reads it back.
    journal.setDestination(meant);
    startRecording(kStart);
    h_.frame(time_++, reading(0));
    h_.control.sampleTimerTick();
    ASSERT_TRUE(journal.follow(h_.store, units_, yScale_).ok());
    ASSERT_EQ(journalFiles(disk.path()).size(), 1u);
    // Fills the remaining space with a filler file, which is deleted further down to free the disk
    // again.
    ASSERT_TRUE(disk.leaveFreePages(0));

    std::vector<std::string> moves;
    int k = 1;
    // Each further commit must still succeed while the disk is full, and the loop ends as soon as
    // takeMoves reports a move; for example, a move at k = 5 leaves k = 6 after the increment, so
    // samples 0..5 are expected.
    for (; k < kMostCommits && moves.empty(); ++k) {
        h_.frame(time_++, reading(k));
        h_.control.sampleTimerTick();
        const Status followed = journal.follow(h_.store, units_, yScale_);
        ASSERT_TRUE(followed.ok()) << "sample " << k << ": " << followed.reason();
        moves = journal.takeMoves();
    }
    ASSERT_EQ(moves.size(), 1u) << "the journal never moved";
    EXPECT_NE(moves[0].find("The recording journal goes on in \"" + fallback.string()),
              std::string::npos)
        << moves[0];
    // Once the move is made, the tmpfs holds no journal file.
    EXPECT_TRUE(journalFiles(disk.path()).empty()) << "the part left behind goes";
    ASSERT_EQ(journal.path().parent_path(), fallback);
    const JournalReadResult read = readJournal(journal.path());
    EXPECT_EQ(read.recording.samples, readings(0, k));
    EXPECT_EQ(read.destination, meant) << "it still names the file it is meant for";

    // The next recording tries beside its file first again, where there is room now.
    fs::remove(disk.path() / ".filler");
    // Ends the moved journal, so the next recording chooses its folder again.
    ASSERT_TRUE(journal.discard().ok());
    startRecording(kStart + 3600);
    h_.frame(time_++, reading(0));
    h_.control.sampleTimerTick();
    ASSERT_TRUE(journal.follow(h_.store, units_, yScale_).ok());
    // With room again, the first folder in the list is used for the new recording.
    EXPECT_EQ(journal.path().parent_path(), disk.path());
#endif
}

} // namespace
} // namespace quelm::test
