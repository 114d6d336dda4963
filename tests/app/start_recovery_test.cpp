// What the window finds at start: interrupted journals in every place it keeps them,
// newest first, held while asked; and what the question says.

#include "core/app/start_recovery.h"

#include "support/planted_journal.h"
#include "support/temp_dir.h"
#include "support/utc_time_zone.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quelm {
namespace {

namespace fs = std::filesystem;

TEST(StartRecovery, FindsEveryInterruptedJournalNewestFirstAndHoldsThem) {
    test::TempDir settings;
    test::TempDir state;
    const Recording older = test::journaledRecording(3, 1796571910);
    const Recording newer = test::journaledRecording(5, 1796575510);
    const fs::path olderJournal = test::plantJournal(settings.path(), older);
    const fs::path newerJournal = test::plantJournal(state.path(), newer);
    const fs::path damaged = settings.path() / ("damaged" + std::string(kJournalExtension));
    std::ofstream(damaged) << "QUELMJNL but nothing more";
    JournalWriter running; // a program still recording
    ASSERT_TRUE(running.createIn(settings.path(), 1796579110).ok());

    const InterruptedRecordings found = findInterruptedRecordings({settings.path(), state.path()});
    ASSERT_EQ(found.found.size(), 2u);
    EXPECT_EQ(found.found[0].journal, newerJournal);
    EXPECT_EQ(found.found[0].recording.samples, newer.samples);
    EXPECT_EQ(found.found[0].recording.units, newer.units);
    EXPECT_EQ(found.found[1].journal, olderJournal);
    EXPECT_EQ(found.found[1].recording.start.seconds, older.start.seconds);
    EXPECT_TRUE(journalInUse(newerJournal) && journalInUse(olderJournal))
        << "no other program takes them while the user is asked";
    ASSERT_EQ(found.problems.size(), 1u);
    EXPECT_NE(found.problems[0].find(damaged.string()), std::string::npos) << found.problems[0];
    EXPECT_TRUE(fs::exists(damaged)) << "kept as it is";
}

TEST(StartRecovery, TheQuestionSaysHowManySamplesFromWhen) {
    test::useUtcTimeZone();
    Recording recording = test::journaledRecording(123, 1797140993);
    EXPECT_EQ(recoveryQuestion(recording), "Quelm was closed before a recording of 123 samples "
                                           "from 13/12/26 05:49:53 was saved. Restore it?");
    recording.samples.resize(1);
    EXPECT_NE(recoveryQuestion(recording).find(" of 1 sample from "), std::string::npos);
}

} // namespace
} // namespace quelm
