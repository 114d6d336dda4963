// The store of loaded records, its list rows, the pick and the close.

#include "core/logger/logger_review.h"
#include "support/recording_builder.h"

#include "core/formats/data_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quelm {
namespace {

using test::constantRecording;

// Loads a record the way the load command leaves it, then runs a paint's append step.
LoggerReview::Appended loadAndPaint(LoggerReview& review, const Recording& record) {
    // Assigning the record and raising recordPending is what a load leaves behind. appendPending
    // then moves the record into the store and paintDone ends the paint, so the order mirrors one
    // load followed by one paint.
    review.shown() = record;
    review.flags().recordPending = true;
    const auto appended = review.appendPending();
    review.paintDone();
    EXPECT_TRUE(appended.has_value());
    // A missing append is already reported by the expectation above. value_or hands back a default
    // Appended so the caller can still read its row and restarted fields.
    return appended.value_or(LoggerReview::Appended{});
}

// Each case loads a fresh record into the same review, so the first text counts up from 1 while
// appended.row counts from 0. The third text is the sample rate followed by "sec", and the last is
// the sample count, 0 included.
TEST(LoggerStore, RowTextsOfAppendedRecords) {
    struct Case {
        int count;
        std::int32_t rate;
        LoggerRowTexts row;
    };
    // Local time is UTC in the tests.
    const Case cases[] = {
        {0, 1, {"1", "12/12/26 10:20:30", "1sec", "0"}},
        {1, 2, {"2", "12/12/26 10:20:30", "2sec", "1"}},
        {6000, 60, {"3", "12/12/26 10:20:30", "60sec", "6000"}},
    };
    LoggerReview review;
    for (const Case& c : cases) {
        const auto appended =
            loadAndPaint(review, test::makeRecording(
                                     c.count, [](int, Channel) { return 1.0f; }, c.rate));
        EXPECT_FALSE(appended.restarted);
        EXPECT_EQ(review.store().rowTexts(appended.row), c.row);
    }
    // Three appends leave the last index at 2, zero-based like the row.
    EXPECT_EQ(review.store().lastIndex(), 2);
    // The shown record and its slot are dated alike.
    EXPECT_EQ(review.shown().start, review.store().slot(2).start);
}

TEST(LoggerStore, NothingIsAppendedWithoutAPendingRecord) {
    // Without recordPending set, appendPending returns an empty optional and the store stays
    // empty, which is why loadAndPaint raises the flag first.
    LoggerReview review;
    EXPECT_FALSE(review.appendPending().has_value());
    EXPECT_TRUE(review.store().empty());
}

TEST(LoggerStore, TheHundredAndFirstLoadStartsTheListAgain) {
    LoggerReview review;
    // Load i gets i + 1 samples, so row i's count text is i + 1, and row 99, the last of the
    // kCapacity rows, is numbered "100".
    for (int i = 0; i < LoggerStore::kCapacity; ++i) {
        const auto appended = loadAndPaint(review, constantRecording(i + 1, 1.0f));
        ASSERT_EQ(appended.row, i);
        ASSERT_FALSE(appended.restarted);
    }
    EXPECT_EQ(review.store().rowTexts(99)[0], "100");
    // One more load overflows the list. The store starts again at row 0, reports restarted, and
    // numbers that row "1" with the new record's 7 samples.
    const auto appended = loadAndPaint(review, constantRecording(7, 2.0f));
    EXPECT_TRUE(appended.restarted);
    EXPECT_EQ(appended.row, 0);
    EXPECT_EQ(review.store().lastIndex(), 0);
    EXPECT_EQ(review.store().rowTexts(0)[0], "1");
    EXPECT_EQ(review.store().rowTexts(0)[3], "7");
    // Older records can no longer be picked.
    EXPECT_FALSE(review.pick(1));
    // Only row 0 exists after the restart, so pick(1) fails and pick(0) shows the 7-sample record.
    EXPECT_TRUE(review.pick(0));
    EXPECT_EQ(review.shown().sampleCount(), 7);

    // The new list goes on from row 2, and again to a hundred rows.
    for (int i = 1; i < LoggerStore::kCapacity; ++i) {
        // Rows 1 to 99 fill with records of 201 to 299 samples, so row 1's count is "201", and row
        // 99 is numbered "100" again and holds 299 samples.
        const auto next = loadAndPaint(review, constantRecording(200 + i, 3.0f));
        ASSERT_EQ(next.row, i);
        ASSERT_FALSE(next.restarted);
    }
    EXPECT_EQ(review.store().rowTexts(1)[3], "201");
    EXPECT_EQ(review.store().rowTexts(99)[0], "100");
    EXPECT_TRUE(review.pick(99));
    EXPECT_EQ(review.shown().sampleCount(), 299);
    // With every row taken again, the next load restarts the list a second time.
    EXPECT_TRUE(loadAndPaint(review, constantRecording(1, 4.0f)).restarted);
}

TEST(LoggerStore, PickCopiesTheSlotAndRestoresItsYAxis) {
    LoggerReview review;
    Recording first = constantRecording(3, 11.0f);
    // The first record carries its own axis and units, so the pick can be checked to bring back
    // each of them.
    first.yAxis = {.yGain = 50, .yOffset = -2};
    first.units.tempInF = 1;
    first.units.velocityFactor = 3.6f;
    first.units.velocityUnitText = "km/h";
    loadAndPaint(review, first);
    loadAndPaint(review, constantRecording(5, 22.0f));

    // Gain position 2 is 5, offset position 4 is -5.
    review.applyYAxis({2, 4});
    EXPECT_EQ(review.shown().yAxis, (YAxis{5, -5}));
    // applyYAxis changes only the shown record; slot 1 keeps the gain of 10 its record was
    // appended with.
    EXPECT_EQ(review.store().slot(1).yAxis.yGain, 10)
        << "the slot keeps the axis it was appended with";

    // A button-down starts a drag, so the pick can be seen to reset the zoom to the full view.
    review.zoom().buttonDown({400, 200}, loggerPlotRect(946, 598));
    // Picking row 0 copies its slot whole into the shown record, including samples, axis,
    // temperature unit flag, velocity factor, unit text and start time. It also marks the row as
    // selected.
    ASSERT_TRUE(review.pick(0));
    EXPECT_EQ(review.store().selectedIndex(), 0);
    const Recording& shown = review.shown();
    EXPECT_EQ(shown.sampleCount(), 3);
    EXPECT_EQ(shown.samples[2][AirT], 11.0f);
    EXPECT_EQ(shown.yAxis, (YAxis{50, -2}));
    EXPECT_EQ(shown.units.tempInF, 1);
    EXPECT_EQ(shown.units.velocityFactor, 3.6f);
    EXPECT_EQ(shown.units.velocityUnitText, "km/h");
    EXPECT_EQ(shown.start, review.store().slot(0).start);
    EXPECT_TRUE(review.zoom().fullView());

    // The shown axis is changed again before picking the last loaded row, so the expected gain 10,
    // offset 0 can only come from the slot.
    review.applyYAxis({2, 4});
    ASSERT_TRUE(review.pick(1));
    EXPECT_EQ(review.shown().yAxis, (YAxis{10, 0}))
        << "picking the same row again restores its own axis";
}

TEST(LoggerStore, RowsOutsideTheListChangeNothing) {
    LoggerReview review;
    EXPECT_FALSE(review.pick(0)) << "empty store";
    loadAndPaint(review, constantRecording(4, 1.0f));
    loadAndPaint(review, constantRecording(9, 2.0f));
    // Rows -1, 2 and 104 lie outside the two rows, just as row 0 did in the empty store. Each
    // refusal leaves the 9-sample record shown and no row selected; loading alone selects no row.
    for (const int row : {-1, 2, 104}) {
        EXPECT_FALSE(review.pick(row)) << row;
        EXPECT_EQ(review.shown().sampleCount(), 9) << row;
        EXPECT_EQ(review.store().selectedIndex(), LoggerStore::kEmpty) << row;
    }
}

TEST(LoggerStore, CloseEmptiesTheStoreAndKeepsTheChannelChoice) {
    LoggerReview review;
    // All three flags are raised so the close can be seen to lower each of them.
    review.flags() = {true, true, true};
    loadAndPaint(review, constantRecording(4, 1.0f));
    // Pressing IrT changes the channel choice. The close empties the store and lowers the flags,
    // but leaves that choice as pressed.
    review.show().press(ChannelButton::IrT);
    review.close();
    EXPECT_TRUE(review.store().empty());
    EXPECT_FALSE(review.flags().loggerOpen);
    EXPECT_FALSE(review.flags().loggerShown);
    EXPECT_FALSE(review.flags().recordPending);
    EXPECT_EQ(review.show(), (GraphChannels{false, true, false, false}));
    // Reopened, the list starts again at row 1.
    EXPECT_EQ(loadAndPaint(review, constantRecording(2, 1.0f)).row, 0);
}

TEST(LoggerStore, ARecordingLongerThanADataFileHoldsIsDrawnUpToTheTables) {
    LoggerGraphLayout layout;
    // Laying out more samples than kMostStoredSamples keeps the layout's count at
    // kMostStoredSamples, so the curve stops where the tables end.
    layout.computeLevel0(constantRecording(kMostStoredSamples + 1000, 1.0f),
                         loggerPlotRect(946, 598));
    EXPECT_EQ(layout.sampleCount(), kMostStoredSamples);
}

TEST(LoggerLoad, OnlyAnOpenWindowLoadsAndOnlyWholeFilesAreShown) {
    test::TempDir dir;
    Recording saved;
    // The record holds two samples of five channel values each; the fifth value of sample 1 is
    // what the Cmm check reads back.
    saved.samples = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
    saved.start = recordingStartAt(1796571910);
    saved.sampleRate = 3;
    saved.yAxis = {20, -2};
    const std::vector<std::uint8_t> bytes = encodeDataFile(saved);
    const auto good = dir.path() / "good.RavDat";
    const auto cut = dir.path() / "cut.RavDat";
    std::ofstream(good, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Only the first 30 bytes are written, so decoding runs out inside the samples, as the
    // expected reason says.
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 30);
    // A count of 6001: refused before anything is read.
    std::vector<std::uint8_t> overlong = bytes;
    overlong[7] = 0x71;
    overlong[8] = 0x17;
    const auto refused = dir.path() / "refused.RavDat";
    std::ofstream(refused, std::ios::binary)
        .write(reinterpret_cast<const char*>(overlong.data()),
               static_cast<std::streamsize>(overlong.size()));

    LoggerReview review;
    // beginLoad refuses while loggerOpen is false. Once the window is open it succeeds and drops
    // the drag started just before, returning the zoom to the full view.
    EXPECT_FALSE(review.beginLoad()) << "no window";
    review.flags().loggerOpen = true;
    review.zoom().buttonDown({400, 100}, loggerPlotRect(946, 598));
    ASSERT_TRUE(review.beginLoad());
    EXPECT_TRUE(review.zoom().fullView());

    // An empty path acts as a cancelled dialog: the status is ok and no record becomes pending.
    EXPECT_TRUE(review.load({}).ok()) << "cancelled";
    EXPECT_FALSE(review.flags().recordPending);
    const Status loaded = review.load(good);
    EXPECT_TRUE(loaded.ok()) << loaded.reason();
    EXPECT_TRUE(review.flags().recordPending);
    EXPECT_EQ(review.shown().sampleCount(), 2);
    EXPECT_EQ(review.shown().samples[1][Cmm], 10.0f);
    EXPECT_EQ(review.shown().yAxis, (YAxis{20, -2}));
    EXPECT_EQ(review.shown().sampleRate, 3);

    // A failed load reports its reason and lowers recordPending, yet the shown record, its samples
    // and its axis stay as the good load left them.
    for (const auto& [bad, reason] :
         {std::pair{cut, "The file ends early, at byte 30, in the samples."},
          std::pair{refused, "Invalid Format! The file claims 6001 samples; a recording holds 0 "
                             "to 6000."}}) {
        const Status problem = review.load(bad);
        EXPECT_EQ(problem.reason(), reason);
        EXPECT_FALSE(review.flags().recordPending) << "nothing to append";
        EXPECT_EQ(review.shown().sampleCount(), 2) << "the shown record is untouched";
        EXPECT_EQ(review.shown().samples[1][Cmm], 10.0f);
        EXPECT_EQ(review.shown().yAxis, (YAxis{20, -2}));
    }
}

// What Export writes from the window: the record shown, as its file holds it.
TEST(LoggerLoad, TheShownFileFollowsLoadsPicksAndTheClose) {
    test::TempDir dir;
    // Writes a 3-sample record with the given gain under the given name and returns its path. The
    // ".CH4" file loads just as the ".RavDat" one does.
    const auto write = [&](const char* name, int gain) {
        Recording saved = constantRecording(3, 1.0f);
        saved.yAxis = {gain, 0};
        const std::vector<std::uint8_t> bytes = encodeDataFile(saved);
        std::ofstream(dir.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return dir.path() / name;
    };
    const auto a = write("a.RavDat", 20);
    const auto b = write("b.CH4", 50);

    LoggerReview review;
    review.flags().loggerOpen = true;
    // shownFile is empty until a load succeeds, and is set by the load itself, before
    // appendPending and paintDone run.
    EXPECT_FALSE(review.shownFile().has_value()) << "nothing shown yet";
    ASSERT_TRUE(review.load(a).ok());
    EXPECT_EQ(review.shownFile()->file, a) << "loaded, before its paint";
    static_cast<void>(review.appendPending());
    review.paintDone();
    ASSERT_TRUE(review.load(b).ok());
    static_cast<void>(review.appendPending());
    review.paintDone();
    EXPECT_EQ(review.shownFile()->file, b);

    // applyYAxis changes the shown record's gain, while shownFile keeps the recording as decoded
    // from the file, with gain 50, which is what Export writes.
    review.applyYAxis({0, 0});
    EXPECT_NE(review.shown().yAxis.yGain, 50);
    EXPECT_EQ(review.shownFile()->recording.yAxis.yGain, 50) << "as the file holds it";

    // A pick switches shownFile to the file behind row 0, and a failed load afterwards leaves it
    // there.
    ASSERT_TRUE(review.pick(0));
    EXPECT_EQ(review.shownFile()->file, a);
    EXPECT_EQ(review.shownFile()->recording.yAxis.yGain, 20);
    EXPECT_FALSE(review.load(dir.path() / "missing.RavDat").ok());
    EXPECT_EQ(review.shownFile()->file, a) << "a failed load changes nothing";

    // Closing clears the shown file, so showsFile reports false as well.
    review.close();
    EXPECT_FALSE(review.shownFile().has_value());
    EXPECT_FALSE(review.showsFile());
}

} // namespace
} // namespace quelm
