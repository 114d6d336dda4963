// The window's journal rules: where it is started, what it does when the disk fills, and
// what becomes of the journal a restored recording came from.

#include "core/app/document_journal.h"

#include "support/as_ordinary_user.h"
#include "support/planted_journal.h"
#include "support/recorded_store.h"
#include "support/temp_dir.h"
#include "support/windows_skips.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include "support/small_tmpfs.h"

#include <sys/stat.h>
#endif

#include <fstream>
#include <functional>

namespace quelm {
namespace {

namespace fs = std::filesystem;

// The store records `recording` up to `count` samples: on from where it stands when it holds
// that recording already, else afresh.
void fill(test::RecordedStore& recorded, const Recording& recording, int count) {
    int from = recorded.store.sampleCount();
    if (from == 0 || recorded.store.startTime() != recording.start.seconds) {
        recorded.recorder.stop().startNextAt(recording.start.seconds, recording.sampleRate);
        from = 0;
    }
    for (int i = from; i < count; ++i) {
        recorded.recorder.add(recording.samples[static_cast<std::size_t>(i)]);
    }
}

std::vector<fs::path> journalsIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() == kJournalExtension) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The samples a journal holds, as a recovery reads them.
std::vector<ChannelValues> samplesIn(const fs::path& journal) {
    return readJournal(journal).recording.samples;
}

class DocumentJournalTest : public testing::Test {
protected:
    const Recording recording = test::journaledRecording(6, 1796571910);
    test::RecordedStore recorded;
    const LiveSampleStore& store = recorded.store;
    test::TempDir home;
    const fs::path settings = home.path() / "Documents" / "Quelm";
    const fs::path state = home.path() / "state" / "quelm";
};

TEST_F(DocumentJournalTest, StartsInTheFirstPlaceThatTakesOne) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& settingsFolder)> prepare;
        bool inSettingsFolder;
    };
    const Case cases[] = {
        {"a settings folder not made yet", [](const fs::path&) {}, true},
        {"a file in the settings folder's place",
         [](const fs::path& folder) {
             fs::create_directories(folder.parent_path());
             std::ofstream(folder) << "not a folder";
         },
         false},
#ifndef _WIN32 // Windows lets anybody write in a folder marked read-only
        {"a read-only settings folder",
         [](const fs::path& folder) {
             fs::create_directories(folder);
             ::chmod(folder.c_str(), 0555);
         },
         false},
#endif
    };
    for (const Case& c : cases) {
        test::TempDir root;
        const fs::path settingsFolder = root.path() / "Documents" / "Quelm";
        const fs::path stateFolder = root.path() / "state";
        fs::create_directories(stateFolder);
        c.prepare(settingsFolder);
        std::vector<fs::path> handOver;
        for (const fs::path& path :
             {root.path(), stateFolder, settingsFolder.parent_path(), settingsFolder}) {
            if (fs::exists(fs::symlink_status(path))) {
                handOver.push_back(path);
            }
        }
        const std::string outcome = test::runAsOrdinaryUser(
            [&]() -> std::string {
                DocumentJournal journal({settingsFolder, stateFolder});
                fill(recorded, recording, 3);
                if (const Status followed = journal.follow(store, {}, {}); !followed) {
                    return followed.reason();
                }
                const fs::path expected = c.inSettingsFolder ? settingsFolder : stateFolder;
                if (journal.path().parent_path() != expected) {
                    return "journal at " + journal.path().string();
                }
                return samplesIn(journal.path()).size() == 3 ? "" : "not every sample";
            },
            handOver);
        EXPECT_EQ(outcome, "") << c.what;
    }
}

// A full disk under a journal already started: the whole recording goes on in a journal
// in the next place, so a crash meanwhile costs nothing, and the part left behind goes.
TEST_F(DocumentJournalTest, AJournalThatCannotBeAppendedToMovesWithTheWholeRecording) {
#ifdef _WIN32
    GTEST_SKIP() << test::kWindowsCannotMountATmpfs;
#else
    test::SmallTmpfs disk(64 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.whyNot();
    }
    fs::create_directories(state);
    DocumentJournal journal({disk.path(), state});
    // More samples than the journal's first page takes, so the disk must give it more.
    const Recording longer = test::journaledRecording(400, recording.start.seconds);
    fill(recorded, longer, 1);
    ASSERT_TRUE(journal.follow(store, {}, {}).ok());
    ASSERT_EQ(journal.path().parent_path(), disk.path());

    ASSERT_TRUE(disk.leaveFreePages(0));
    fill(recorded, longer, 400);
    ASSERT_TRUE(journal.follow(store, {}, {}).ok());
    EXPECT_EQ(journal.path().parent_path(), state);
    EXPECT_EQ(samplesIn(journal.path()), longer.samples);
    EXPECT_TRUE(journalsIn(disk.path()).empty());
#endif
}

TEST_F(DocumentJournalTest, ARestoredRecordingTakesAJournalOfItsOwnBeforeItsSourceGoes) {
    fs::create_directories(settings);
    const fs::path source = test::plantJournal(settings, recording);
    auto claim = std::make_unique<JournalClaim>();
    const Result<JournalClaim::Outcome> claimed = claim->claim(source);
    ASSERT_TRUE(claimed) << claimed.reason();
    ASSERT_EQ(claimed.value(), JournalClaim::Outcome::Claimed);
    fill(recorded, recording, 6);

    DocumentJournal journal({settings});
    ASSERT_TRUE(journal.adoptRestored(store, recording.units, {50, -2}, std::move(claim)).ok());
    EXPECT_FALSE(fs::exists(source));
    ASSERT_NE(journal.path(), source);
    const JournalReadResult own = readJournal(journal.path());
    EXPECT_EQ(own.recording.samples, recording.samples);
    EXPECT_EQ(own.recording.start.seconds, recording.start.seconds);
    EXPECT_EQ(own.recording.units, recording.units);
    EXPECT_TRUE(journalInUse(journal.path())) << "held by this program";

    ASSERT_TRUE(journal.discard().ok());
    EXPECT_TRUE(journalsIn(settings).empty());
}

// When no journal of its own can be started, the source is what keeps the recording: it
// stays held while the recording is there, goes with the recording when that is saved,
// and is kept, still held until the program ends, when a new recording replaces it
// unsaved.
TEST_F(DocumentJournalTest, ASourceThatCannotBeReplacedIsKeptUntilTheRecordingIsSettled) {
    for (const bool saved : {true, false}) {
        test::TempDir root;
        const fs::path source = test::plantJournal(root.path(), recording);
        auto claim = std::make_unique<JournalClaim>();
        const Result<JournalClaim::Outcome> claimed = claim->claim(source);
        ASSERT_TRUE(claimed) << claimed.reason();
        ASSERT_EQ(claimed.value(), JournalClaim::Outcome::Claimed);
        const fs::path blocked = root.path() / "not a folder";
        std::ofstream(blocked) << "x";
        DocumentJournal journal({blocked});
        fill(recorded, recording, 6);
        EXPECT_FALSE(journal.adoptRestored(store, {}, {}, std::move(claim)).ok());
        EXPECT_TRUE(journalInUse(source)) << "no other program may recover it meanwhile";

        if (saved) {
            ASSERT_TRUE(journal.discard().ok());
            EXPECT_FALSE(fs::exists(source));
            continue;
        }
        test::RecordedStore next;
        fill(next, test::journaledRecording(2, recording.start.seconds + 3600), 2);
        EXPECT_FALSE(journal.follow(next.store, {}, {}).ok());
        ASSERT_TRUE(journal.discard().ok()) << "the new recording's";
        ASSERT_TRUE(fs::exists(source));
        EXPECT_TRUE(journalInUse(source)) << "held while this program runs";
        EXPECT_EQ(samplesIn(source), recording.samples);
    }
}

} // namespace
} // namespace quelm
