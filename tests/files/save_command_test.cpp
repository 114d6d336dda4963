/*
 * Tests SaveCommand, which chooses a path through SavePrompts, confirms any replace and writes the
 * data file with its text export, and its unattended run, which asks nothing. The command takes a
 * snapshot of the live sample store when it is asked for one. ScriptedPrompts stands in for the
 * dialogs and logs each question, so tests compare that log and the files left in the folder. The
 * clock is fixed at kNow, so default names are stable. Failure tests check that a failed save
 * returns the message it shows, clears the wait cursor, and leaves both old files and no temporary
 * file.
 */
#include "core/saving/save_command.h"

#include "core/formats/data_file.h"
#include "core/formats/file_filter.h"
#include "core/formats/save_paths.h"
#include "core/formats/text_export.h"
#include "core/realtime/live_sample_store.h"

#include "support/as_ordinary_user.h"
#include "support/file_name_limit.h"
#include "support/recorded_store.h"
#include "support/temp_dir.h"
#include "support/utc_time_zone.h"
#include "support/windows_skips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include "support/small_tmpfs.h"

#include <sys/stat.h>
#endif

namespace quelm::test {
namespace {

constexpr std::int64_t kNow = 1796571914; // 2026-12-06 15:45:14 UTC

// The whole file as a string; an empty string if it cannot be opened.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates or replaces the file with the text, closed at the end of the statement.
void put(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string asText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Answers the dialogs from a script and logs what Save asked.
class ScriptedPrompts : public SavePrompts {
public:
    // Each entry is a name to type into the dialog's folder, or nothing to cancel.
    std::deque<std::optional<std::string>> names;
    // One answer per replace question, taken from the front; a test must script an answer for
    // every question it expects to be asked.
    std::deque<bool> replaceAnswers;
    // Every call in order, as "dialog FOLDER | NAME", "replace? NAME", "wait", "no wait" or
    // "failed: MESSAGE".
    std::vector<std::string> log;
    // Runs inside the dialog before it answers, as other work would while the user picks a name.
    std::function<void()> whileDialogOpen;

    std::optional<std::filesystem::path> choosePath(const std::filesystem::path& folder,
                                                    const std::string& name) override {
        log.push_back("dialog " + folder.string() + " | " + name);
        if (whileDialogOpen) {
            whileDialogOpen();
        }
        // A cancel entry is not popped, so every later dialog cancels too; an empty script cancels
        // as well.
        if (names.empty() || !names.front()) {
            return std::nullopt;
        }
        const std::string typed = *names.front();
        names.pop_front();
        // A typed absolute path replaces the folder, as std::filesystem's operator/ does.
        return folder / typed;
    }
    bool confirmReplace(const std::filesystem::path& path) override {
        log.push_back("replace? " + path.filename().string());
        const bool yes = replaceAnswers.front();
        replaceAnswers.pop_front();
        return yes;
    }
    void setWaiting(bool waiting) override { log.push_back(waiting ? "wait" : "no wait"); }
    void showFailure(const std::string& message) override { log.push_back("failed: " + message); }
};

// What a run of Save did: "saved NAME", "cancelled", or the message it failed with.
std::string what(const SaveResult& result) {
    if (!result) {
        return "failed: " + result.reason();
    }
    // The value is an optional path, empty when the user cancelled.
    return result.value() ? "saved " + result.value()->filename().string() : "cancelled";
}

class SaveCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        useUtcTimeZone();
        // Two samples, so every save has data to write.
        addSample({21.5f, 24.75f, 1.237f, 12.34f, 0.5f});
        addSample({22.0f, 25.0f, 1.5f, 13.0f, 0.6f});
    }

    void addSample(const ChannelValues& values) { recorded_.recorder.add(values); }

    SaveCommand command() {
        // The store is read each time the command calls this function, so samples added later,
        // even while a dialog is open, are saved; the clock always answers kNow.
        return SaveCommand([this] { return store_.snapshot(units_, yScale_); }, settings_, prompts_,
                           [] { return kNow; });
    }

    std::string expectedDataFile() const {
        // The exact bytes a save must write for the store as it is now, with the fixture's units
        // and scale.
        return asText(encodeDataFile(store_.snapshot(units_, yScale_)));
    }
    std::string expectedExport() const {
        return asText(encodeTextExport(store_.snapshot(units_, yScale_)));
    }

    TempDir docs_;
    SettingsFile settings_{docs_.path()};
    test::RecordedStore recorded_{2, 1796571910};
    // Declared after recorded_, so it binds to a member that is already constructed.
    const LiveSampleStore& store_ = recorded_.store;
    DisplayUnitState units_{.tempInF = 0,
                            .tempUnitText = "C",
                            .velocityUnitIndex = MetresPerSecond,
                            .velocityUnitText = "m/s",
                            .velocityFactor = 1.0f};
    YScale yScale_{.yGain = 20, .yOffset = -2};
    ScriptedPrompts prompts_;
};

// Cancelling writes nothing but still creates the settings folder; the dialog opens with a name
// built from kNow and no extension.
TEST_F(SaveCommandTest, DialogStartsInTheSettingsFolderWithTheTimeAsName) {
    prompts_.names = {std::nullopt};
    EXPECT_EQ(what(command().run()), "cancelled");
    EXPECT_TRUE(std::filesystem::is_directory(settings_.folder()));
    EXPECT_EQ(prompts_.log, (std::vector<std::string>{"dialog " + settings_.folder().string() +
                                                      " | 26-12-06 15.45.14"}));
    EXPECT_TRUE(std::filesystem::is_empty(settings_.folder()));
}

TEST_F(SaveCommandTest, WritesBothFilesUnderTheWaitCursor) {
    struct Case {
        const char* typed;
        const char* dataFile;
        const char* exportFile;
    };
    // No extension gets .RavDat; any other extension stays, and the export adds .csv after it;
    // .RavDat is swapped for .csv.
    const Case cases[] = {
        {"test", "test.RavDat", "test.csv"},
        {"data.txt", "data.txt", "data.txt.csv"},
        {"run.RavDat", "run.RavDat", "run.csv"},
    };
    for (const Case& c : cases) {
        prompts_.log.clear();
        prompts_.names = {std::string(c.typed)};
        EXPECT_EQ(what(command().run()), std::string("saved ") + c.dataFile);
        const auto folder = settings_.folder();
        EXPECT_EQ(contents(folder / c.dataFile), expectedDataFile()) << c.typed;
        EXPECT_EQ(contents(folder / c.exportFile), expectedExport()) << c.typed;
        // "wait" and "no wait" are the last two entries: the cursor is set for the writing and
        // cleared before run returns.
        EXPECT_EQ(prompts_.log.back(), "no wait");
        EXPECT_EQ(prompts_.log[prompts_.log.size() - 2], "wait");
    }
    // Nothing but the six files: no temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(settings_.folder()),
                            std::filesystem::directory_iterator()),
              6);
}

TEST_F(SaveCommandTest, UnattendedSaveAsksNothingAndNeverReplacesAFile) {
    const auto folder = settings_.folder();
    const char* const expected[] = {"26-12-06 15.45.14.RavDat", "26-12-06 15.45.14 (2).RavDat",
                                    "26-12-06 15.45.14 (3).RavDat"};
    // Each run takes the next free name, counting from "(2)", and never calls a prompt.
    for (const char* name : expected) {
        UnattendedSaveReport report;
        ASSERT_TRUE(command().runUnattended(UserFolders{}, report).ok()) << name;
        EXPECT_EQ(report.savedAs, folder / name);
        EXPECT_EQ(contents(report.savedAs), expectedDataFile()) << name;
        EXPECT_EQ(contents(exportPathFor(report.savedAs)), expectedExport()) << name;
    }
    EXPECT_TRUE(prompts_.log.empty()) << "no dialog, no question, no cursor";
}

TEST_F(SaveCommandTest, UnattendedSaveFallsBackToTheUsersFoldersWhenTheSettingsFolderFails) {
    TempDir home;
    const UserFolders user{
        .home = home.path(), .dataHome = {}, .stateHome = {}, .temp = home.path() / "tmp"};
    const auto state = home.path() / ".local" / "state" / "quelm";
    const auto settingsFolder = settings_.folder();

    // A file where the settings folder should be: anybody meets it, root too.
    put(settingsFolder, "not a folder");
    UnattendedSaveReport report;
    ASSERT_TRUE(command().runUnattended(user, report).ok());
    EXPECT_EQ(report.savedAs, state / "26-12-06 15.45.14.RavDat");
    EXPECT_EQ(contents(report.savedAs), expectedDataFile());
    // passedOver holds one sentence for each folder that was tried and given up, here only the
    // settings folder.
    ASSERT_EQ(report.passedOver.size(), 1u);
    EXPECT_NE(report.passedOver[0].find(settingsFolder.string()), std::string::npos);
    std::filesystem::remove(settingsFolder);

#ifndef _WIN32 // Windows lets anybody write in a folder marked read-only
    // A settings folder the user may not write, with the state folder taken as well: the
    // next free name there, never over the earlier recording.
    settings_.ensureFolder();
    // 0555 lets anyone read the folder but only root write it, so the check below runs as an
    // ordinary user.
    ASSERT_EQ(::chmod(settingsFolder.c_str(), 0555), 0);
    const std::string outcome = runAsOrdinaryUser(
        [&]() -> std::string {
            UnattendedSaveReport again;
            if (!command().runUnattended(user, again).ok()) {
                return "not saved";
            }
            if (again.savedAs != state / "26-12-06 15.45.14 (2).RavDat") {
                return "saved as " + again.savedAs.string();
            }
            return contents(again.savedAs) == expectedDataFile() ? "" : "other contents";
        },
        {home.path(), home.path() / ".local", home.path() / ".local" / "state", state,
         report.savedAs, exportPathFor(report.savedAs), settingsFolder});
    EXPECT_EQ(outcome, "");
    // The folder that refused writing got no file.
    EXPECT_TRUE(std::filesystem::is_empty(settingsFolder));
#endif
}

TEST_F(SaveCommandTest, SamplesCommittedWhileTheDialogIsOpenAreSaved) {
    prompts_.names = {std::string("late")};
    prompts_.whileDialogOpen = [this] { addSample({23.0f, 26.0f, 2.0f, 14.0f, 0.7f}); };
    // The sample added from inside the dialog is in the file, three in all, since the snapshot is
    // taken after a path is chosen.
    EXPECT_EQ(what(command().run()), "saved late.RavDat");
    const Result<Recording> saved = readDataFile(settings_.folder() / "late.RavDat");
    ASSERT_TRUE(saved.ok()) << saved.reason();
    EXPECT_EQ(saved->sampleCount(), 3);
}

TEST_F(SaveCommandTest, ReplacingAskedFirstAndRefusingReturnsToTheDialog) {
    settings_.ensureFolder();
    const auto old = settings_.folder() / "test.RavDat";
    put(old, "old data");

    // Refusing the replace reopens the dialog with the full name test.RavDat and leaves the old
    // file; the second entry cancels there, so no export is written.
    prompts_.names = {std::string("test"), std::nullopt};
    prompts_.replaceAnswers = {false};
    EXPECT_EQ(what(command().run()), "cancelled");
    EXPECT_EQ(prompts_.log, (std::vector<std::string>{
                                "dialog " + settings_.folder().string() + " | 26-12-06 15.45.14",
                                "replace? test.RavDat",
                                "dialog " + settings_.folder().string() + " | test.RavDat",
                            }));
    EXPECT_EQ(contents(old), "old data");
    EXPECT_FALSE(std::filesystem::exists(settings_.folder() / "test.csv"));

    // A second run that agrees to replace overwrites the old file.
    prompts_.names = {std::string("test")};
    prompts_.replaceAnswers = {true};
    EXPECT_EQ(what(command().run()), "saved test.RavDat");
    EXPECT_EQ(contents(old), expectedDataFile());
}

TEST_F(SaveCommandTest, AFolderThatCannotBeWrittenKeepsTheOldFilesAndSaysWhy) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoFileModes;
#else
    settings_.ensureFolder();
    const auto folder = settings_.folder();
    put(folder / "test.RavDat", "old data");
    put(folder / "test.csv", "old export");
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    ::chmod(docs_.path().c_str(), 0755);

    const std::string outcome = runAsOrdinaryUser([&]() -> std::string {
        prompts_.names = {std::string("test")};
        prompts_.replaceAnswers = {true};
        const std::string done = what(command().run());
        const std::string& shown = prompts_.log.back();
        if (done != shown) {
            return "the save did not fail with the message shown: " + done;
        }
        // The message must begin with kSaveFailedMessage and a blank line, and its reason must
        // name the export test.csv.
        if (!shown.starts_with(std::string("failed: ") + kSaveFailedMessage + "\n\n") ||
            shown.find("test.csv") == std::string::npos) {
            return "message: " + shown;
        }
        // The entry before the failure is "no wait": the cursor is cleared before the message is
        // shown.
        if (prompts_.log[prompts_.log.size() - 2] != "no wait") {
            return "the wait cursor stayed";
        }
        return {};
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(outcome, "");
    EXPECT_EQ(contents(folder / "test.RavDat"), "old data");
    EXPECT_TRUE(contents(folder / "test.csv") == "old export") << "the old export was replaced";
    // Only the two old files: no temporary file was left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              2);
#endif
}

TEST_F(SaveCommandTest, ADataFileThatCannotBeReplacedIsReported) {
    settings_.ensureFolder();
    // A folder where the data file should go cannot be replaced by a file.
    std::filesystem::create_directory(settings_.folder() / "busy.RavDat");
    prompts_.names = {std::string("busy.RavDat")};
    prompts_.replaceAnswers = {true};
    const std::string done = what(command().run());
    EXPECT_EQ(done, prompts_.log.back()) << "fails with the message shown";
    EXPECT_TRUE(done.starts_with("failed: ")) << done;
    EXPECT_TRUE(std::filesystem::is_directory(settings_.folder() / "busy.RavDat"));
}

// Whatever stops the data file, the export beside it stays as it was: the message says the
// recording was not saved, and neither file may then hold a part of it.
TEST_F(SaveCommandTest, AFailedSaveKeepsBothOldFiles) {
    const std::string tooLongStem(kLongestFileName - 5,
                                  'n'); // "<stem>.csv" fits, "<stem>.RavDat" not
    // With a longest name of L, the stem has L - 5 characters: L - 1 with .csv but L + 2 with
    // .RavDat.
    struct Case {
        const char* what;
        std::string typed;
        std::function<void(const std::filesystem::path& dataFile)> makeOldDataFile;
        const char* reasonHas;
    };
    const Case cases[] = {
        {"a read-only data file", "test",
         [](const std::filesystem::path& data) {
             put(data, "old data");
             std::filesystem::permissions(data, std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read);
         },
         "read-only"},
        {"a folder named as the data file", "test",
         [](const std::filesystem::path& data) { std::filesystem::create_directory(data); },
         "not a regular file"},
        {"a data file name too long", tooLongStem, [](const std::filesystem::path&) {},
         "the name is too long"},
    };
    for (const Case& c : cases) {
        TempDir folder;
        // withDefaultExtension adds .RavDat to "test"; the old export is written first, then each
        // case sets up the data file beside it.
        const auto data = withDefaultExtension(folder.path() / c.typed);
        put(exportPathFor(data), "old export");
        c.makeOldDataFile(data);
        std::vector<std::string> before;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            before.push_back(entry.path().filename().string());
        }
        prompts_.log.clear();
        // An absolute path typed into the dialog, so the files go into this case's folder rather
        // than the settings folder.
        prompts_.names = {(folder.path() / c.typed).string()};
        prompts_.replaceAnswers = {true};
        const std::string done = what(command().run());
        EXPECT_EQ(done, prompts_.log.back()) << c.what << ": fails with the message shown";
        EXPECT_TRUE(prompts_.log.back().starts_with(std::string("failed: ") + kSaveFailedMessage))
            << c.what << ": " << prompts_.log.back();
        EXPECT_NE(prompts_.log.back().find(c.reasonHas), std::string::npos)
            << c.what << ": " << prompts_.log.back();
        EXPECT_TRUE(contents(exportPathFor(data)) == "old export")
            << c.what << ": the old export was replaced";
        std::vector<std::string> after;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            after.push_back(entry.path().filename().string());
        }
        // Sorted because directory iteration order is unspecified.
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << c.what << ": no temporary file stays behind";
    }
}

TEST_F(SaveCommandTest, ASaveThatFillsTheDiskKeepsBothOldFiles) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsCannotMountATmpfs;
#else
    SmallTmpfs disk(256 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.whyNot();
    }
    // 300 samples make the data file larger than one page, which the ASSERT below checks.
    while (store_.sampleCount() < 300) {
        addSample({21.5f, 24.75f, 1.237f, 12.34f, 0.5f});
    }
    const auto folder = disk.path() / "saves";
    std::filesystem::create_directory(folder);
    put(folder / "test.RavDat", "old data");
    put(folder / "test.csv", "old export");
    // Room for the new export only; the page the old export frees would not hold the data.
    ASSERT_GT(SmallTmpfs::pagesFor(expectedDataFile().size()), 1u);
    ASSERT_TRUE(disk.leaveFreePages(SmallTmpfs::pagesFor(expectedExport().size())));

    prompts_.names = {(folder / "test").string()};
    prompts_.replaceAnswers = {true};
    const std::string done = what(command().run());
    EXPECT_EQ(done, prompts_.log.back()) << "fails with the message shown";
    EXPECT_NE(prompts_.log.back().find("the disk is full"), std::string::npos)
        << prompts_.log.back();
    EXPECT_EQ(contents(folder / "test.RavDat"), "old data");
    EXPECT_TRUE(contents(folder / "test.csv") == "old export") << "the old export was replaced";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              2);
#endif
}

// dialogFilter turns "Name|patterns|" pairs into Qt's "Name (patterns)" entries: the ";" between
// patterns becomes a space, and an empty string stays empty.
TEST(FileFilter, PairsBecomeTheEntriesQtShows) {
    const std::pair<const char*, const char*> cases[] = {
        {kDataFileFilter, "DataLogger Files (*.RavDat)"},
        {kDataFileLoadFilter, "DataLogger Files (*.RavDat);;*.CH4"},
        {"Text|*.txt;*.csv|", "Text (*.txt *.csv)"},
        {"", ""},
    };
    for (const auto& [pairs, shown] : cases) {
        EXPECT_EQ(dialogFilter(pairs), shown) << pairs;
    }
}

} // namespace
} // namespace quelm::test
