// What the window finds at start: interrupted journals in every place it keeps them,
// newest first, held while asked; and what the question says.

#include "core/app/start_recovery.h"

#include "core/saving/save_command.h"

#include "support/planted_journal.h"
#include "support/temp_dir.h"
#include "support/utc_time_zone.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quelm {
namespace {

namespace fs = std::filesystem;

// The two whole journals sit in different folders, with a damaged file and a journal held open by
// a live writer beside them. Only the two whole, unheld journals may be found. The damaged one
// appears only as a problem, and the live one in neither list.
TEST(StartRecovery, FindsEveryInterruptedJournalNewestFirstAndHoldsThem) {
    test::TempDir settings;
    test::TempDir state;
    const Recording older = test::journaledRecording(3, 1796571910);
    // newer starts 3600 seconds after older, so it must come first in found even though its folder
    // is searched second.
    const Recording newer = test::journaledRecording(5, 1796575510);
    const fs::path olderJournal = test::plantJournal(settings.path(), older);
    const fs::path newerJournal = test::plantJournal(state.path(), newer);
    const fs::path damaged = settings.path() / ("damaged" + std::string(kJournalExtension));
    // Has the journal extension but holds only a short text, so reading it fails instead of it
    // being passed over by its name.
    std::ofstream(damaged) << "QUELMJNL but nothing more";
    // It stays open until the test ends, so its journal is in use throughout
    // findInterruptedRecordings and must appear neither as found nor as a problem.
    JournalWriter running; // a program still recording
    ASSERT_TRUE(running.createIn(settings.path(), 1796579110).ok());

    // Folders are given in this order, but the result is ordered by start time, not by folder.
    const InterruptedRecordings found = findInterruptedRecordings({settings.path(), state.path()});
    ASSERT_EQ(found.found.size(), 2u);
    EXPECT_EQ(found.found[0].journal, newerJournal);
    EXPECT_EQ(found.found[0].recording.samples, newer.samples);
    EXPECT_EQ(found.found[0].recording.units, newer.units);
    EXPECT_EQ(found.found[1].journal, olderJournal);
    EXPECT_EQ(found.found[1].recording.start.seconds, older.start.seconds);
    // Both found journals are still in use after the call returns, so the search holds them and
    // does not merely read them.
    EXPECT_TRUE(journalInUse(newerJournal) && journalInUse(olderJournal))
        << "no other program takes them while the user is asked";
    ASSERT_EQ(found.problems.size(), 1u);
    // The problem text must contain the damaged file's full path.
    EXPECT_NE(found.problems[0].find(damaged.string()), std::string::npos) << found.problems[0];
    EXPECT_TRUE(fs::exists(damaged)) << "kept as it is";
}

// What a program killed at the wrong moment left is not asked about: a journal from before
// its first sample, and one whose file was saved whole before the journal went. Both go.
TEST(StartRecovery, AJournalOfNothingOrOfAFileSavedWholeGoesWithoutAQuestion) {
    test::TempDir settings;
    JournalWriter beforeTheFirstSample;
    // Created and closed with no append, this journal holds no sample.
    ASSERT_TRUE(beforeTheFirstSample.createIn(settings.path(), 1796571910).ok());
    beforeTheFirstSample.close();
    const fs::path meant = settings.path() / "field.RavDat";
    JournalWriter saved;
    // The third argument names the file this journal records to, and that file is then written
    // whole from the journal's own contents.
    ASSERT_TRUE(saved.createIn(settings.path(), 1796575510, meant).ok());
    const Recording recording = test::journaledRecording(3, 1796575510);
    const JournalDescription description{.startTime = recording.start.seconds,
                                         .sampleRate = recording.sampleRate,
                                         .units = recording.units,
                                         .yAxis = recording.yAxis};
    ASSERT_TRUE(saved.append(description, recording.samples).ok());
    // Read back before closing, so writeRecordingFiles gets exactly what was journaled.
    const JournalReadResult journaled = readJournal(saved.path());
    saved.close();
    ASSERT_TRUE(writeRecordingFiles(meant, journaled.recording).ok());

    const InterruptedRecordings found = findInterruptedRecordings({settings.path()});
    EXPECT_TRUE(found.found.empty());
    EXPECT_TRUE(found.problems.empty());
    // No journal file is left, so both were deleted, not just left out of found, while the saved
    // file stays.
    EXPECT_TRUE(journalFiles(settings.path()).empty());
    EXPECT_TRUE(fs::exists(meant));
}

TEST(StartRecovery, TheQuestionSaysHowManySamplesFromWhen) {
    // UTC, so the time in the expected text does not depend on the machine's zone.
    test::useUtcTimeZone();
    // Only the recording is set and every other member is left empty, so the question takes the
    // wording for Quelm being closed.
    FoundRecording found{{}, nullptr, test::journaledRecording(123, 1797140993), {}, {}};
    EXPECT_EQ(recoveryQuestion(found), "Quelm was closed before a recording of 123 samples "
                                       "from 13/12/26 05:49:53 was saved. Restore it?");
    // With one sample the noun is singular: "1 sample", not "1 samples".
    found.recording.samples.resize(1);
    EXPECT_NE(recoveryQuestion(found).find(" of 1 sample from "), std::string::npos);
}

// `quelm-cli record -o` into a folder the window keeps its journal in, stopped before its
// file was saved: its journal names that file, and the question says what left it.
TEST(StartRecovery, AJournalOfQuelmCliRecordIsAskedAboutAsRecords) {
    test::useUtcTimeZone();
    test::TempDir settings;
    const Recording own = test::journaledRecording(4, 1797140993);
    // 60 seconds after own, so recorded is newest and comes first: 05:49:53 plus 60 gives the
    // 05:50:53 in the expected question.
    const Recording recorded = test::journaledRecording(123, own.start.seconds + 60);
    test::plantJournal(settings.path(), own);
    const fs::path destination = settings.path() / "field.RavDat";
    {
        // This writer lives only inside the block, so its journal is no longer held when the
        // search runs and can be found.
        JournalWriter record;
        // Passing destination gives this journal the file it records to, which turns its question
        // into the quelm-cli record wording.
        ASSERT_TRUE(record.createIn(settings.path(), recorded.start.seconds, destination).ok());
        ASSERT_TRUE(record
                        .append({recorded.start.seconds, recorded.sampleRate, recorded.units,
                                 recorded.yAxis},
                                recorded.samples)
                        .ok());
    }

    const InterruptedRecordings found = findInterruptedRecordings({settings.path()});
    ASSERT_EQ(found.found.size(), 2u);
    const FoundRecording& newest = found.found[0];
    EXPECT_EQ(newest.destination, destination);
    EXPECT_EQ(recoveryQuestion(newest),
              "quelm-cli record was stopped before a recording of 123 samples from 13/12/26 "
              "05:50:53 was saved. Restore it?");
    // Only the part that names destination as where restoring saves, under the next free name if
    // taken, is checked.
    const std::string details = recoveryDetails(newest, 1, settings.path());
    EXPECT_NE(details.find("as the file quelm-cli record was recording to, under the next free "
                           "name when that one is taken:\n" +
                           destination.string()),
              std::string::npos)
        << details;
    // The window's own journal was planted with no destination, so it keeps the Quelm wording.
    EXPECT_EQ(recoveryQuestion(found.found[1]),
              "Quelm was closed before a recording of 4 samples from 13/12/26 05:49:53 was "
              "saved. Restore it?");
}

} // namespace
} // namespace quelm
