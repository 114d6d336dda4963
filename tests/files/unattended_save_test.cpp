/*
 * Checks saveInFirstFreePlace, which tries a list of folders in order and writes a recording's
 * data file and its text export into the first folder that takes them, under a name at which
 * neither file exists yet. It fills an UnattendedSaveReport with the path saved as and a reason
 * for each folder passed over, and when no folder takes the files, its Status names every folder.
 * The fixture builds one two-sample recording in Celsius and m/s, and holdsTheRecording compares
 * saved files with freshly encoded bytes. The cases cover blocked and missing folders, taken names
 * and links, two saves at once, a numbered series and a read-only folder.
 */
#include "core/saving/unattended_save.h"

#include "core/formats/data_file.h"
#include "core/formats/save_paths.h"
#include "core/formats/text_export.h"
#include "core/saving/save_command.h"
#include "core/saving/series_names.h"

#include "support/as_ordinary_user.h"
#include "support/temp_dir.h"
#include "support/utc_time_zone.h"
#include "support/windows_skips.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quelm::test {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Byte vectors as strings, so encoded files compare directly with contents().
std::string asText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

#ifndef _WIN32
// Used only by the read-only folder test, which does not build on Windows.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}
#endif

class UnattendedSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        useUtcTimeZone();
        recording_.samples = {{21.5f, 24.75f, 1.237f, 12.34f, 0.5f},
                              {22.0f, 25.0f, 1.5f, 13.0f, 0.6f}};
        recording_.start = recordingStartAt(1796571910);
        recording_.sampleRate = 2;
        recording_.units = {.tempInF = 0,
                            .tempUnitText = "C",
                            .velocityUnitIndex = MetresPerSecond,
                            .velocityUnitText = "m/s",
                            .velocityFactor = 1.0f};
        recording_.yAxis = {.yGain = 10, .yOffset = 0};
    }

    // True when `dataPath` and its export hold the recording.
    bool holdsTheRecording(const fs::path& dataPath) const {
        // Both files must match freshly encoded bytes; the export's path comes from the data
        // file's through exportPathFor.
        return contents(dataPath) == asText(encodeDataFile(recording_)) &&
               contents(exportPathFor(dataPath)) == asText(encodeTextExport(recording_));
    }

    Status save(const std::vector<fs::path>& folders) {
        // Each save offers kName and fills the fixture's single report_.
        return saveInFirstFreePlace(folders, kName, recording_, report_);
    }

    static constexpr const char* kName = "26-12-06 15.45.14.RavDat";
    TempDir dir_;
    Recording recording_;
    UnattendedSaveReport report_;
};

TEST_F(UnattendedSaveTest, TheFirstFolderThatTakesItGetsIt) {
    const fs::path blocked = dir_.path() / "Quelm";
    put(blocked, "a file where the folder should be");
    // next's parent "state" does not exist either; dir_.path(), listed third, is never reached.
    const fs::path next = dir_.path() / "state" / "quelm"; // made when missing

    ASSERT_TRUE(save({blocked, next, dir_.path()}).ok());
    EXPECT_EQ(report_.savedAs, next / kName);
    EXPECT_TRUE(holdsTheRecording(report_.savedAs));
    // Only the blocked folder is passed over; the missing one is made, not reported.
    ASSERT_EQ(report_.passedOver.size(), 1u);
    EXPECT_EQ(report_.passedOver[0],
              "Could not save in \"" + blocked.string() + "\": it is not a folder.");
    EXPECT_EQ(contents(blocked), "a file where the folder should be");
}

TEST_F(UnattendedSaveTest, NothingThereIsReplaced) {
    const fs::path folder = dir_.path();
    put(folder / kName, "older data");
    put(folder / "26-12-06 15.45.14 (2).csv", "older export");

    ASSERT_TRUE(save({folder}).ok());
    // The plain name's data file is taken and so is (2)'s export, so (2) is skipped though its
    // data file name is free. A data file and its export share a name, and neither may replace
    // anything.
    EXPECT_EQ(report_.savedAs, folder / "26-12-06 15.45.14 (3).RavDat");
    EXPECT_TRUE(holdsTheRecording(report_.savedAs));
    EXPECT_EQ(contents(folder / kName), "older data");
    EXPECT_EQ(contents(folder / "26-12-06 15.45.14 (2).csv"), "older export");
    EXPECT_FALSE(fs::exists(folder / "26-12-06 15.45.14 (2).RavDat"));
}

TEST_F(UnattendedSaveTest, NothingThereIsReplacedNorWrittenThrough) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoSymlinks;
#else
    const fs::path folder = dir_.path();
    put(folder / kName, "older data");
    put(folder / "26-12-06 15.45.14 (2).csv", "older export");
    // A link to nowhere takes its name as a file does: nothing is made at its end.
    const fs::path elsewhere = dir_.path() / "elsewhere";
    // The link's target does not exist, yet the save treats the link's name as taken, moves on to
    // (4) and creates nothing at the target.
    fs::create_symlink(elsewhere, folder / "26-12-06 15.45.14 (3).RavDat");

    ASSERT_TRUE(save({folder}).ok());
    EXPECT_EQ(report_.savedAs, folder / "26-12-06 15.45.14 (4).RavDat");
    EXPECT_TRUE(holdsTheRecording(report_.savedAs));
    EXPECT_EQ(contents(folder / kName), "older data");
    EXPECT_EQ(contents(folder / "26-12-06 15.45.14 (2).csv"), "older export");
    EXPECT_FALSE(fs::exists(folder / "26-12-06 15.45.14 (2).RavDat"));
    EXPECT_FALSE(fs::exists(elsewhere));
#endif
}

// Two programs stopped in the same second save under the same default name at once (a
// logout): each recording gets a name of its own, whichever wins the race for the first.
TEST_F(UnattendedSaveTest, TwoSavesOfOneNameAtOnceEachKeepTheirOwnFile) {
    // Several rounds, each in a fresh folder, give the race more than one chance to go either way.
    constexpr int kRounds = 40;
    Recording other = recording_;
    // The second recording has one more sample, so its files differ from the first's and an
    // overwrite by either save would show.
    other.samples.push_back({23.0f, 26.0f, 2.0f, 14.0f, 0.7f});
    for (int round = 0; round < kRounds; ++round) {
        TempDir dir;
        UnattendedSaveReport first;
        UnattendedSaveReport second;
        // Both start as failures, so a thread that never assigned its result fails the checks.
        Status firstSaved = Status::failure("not run");
        Status secondSaved = Status::failure("not run");
        std::thread a(
            [&] { firstSaved = saveInFirstFreePlace({dir.path()}, kName, recording_, first); });
        std::thread b(
            [&] { secondSaved = saveInFirstFreePlace({dir.path()}, kName, other, second); });
        a.join();
        b.join();
        ASSERT_TRUE(firstSaved.ok()) << firstSaved.reason();
        ASSERT_TRUE(secondSaved.ok()) << secondSaved.reason();
        // Distinct names, and each file holding its own recording, show that neither save took or
        // overwrote the other's files.
        ASSERT_NE(first.savedAs, second.savedAs) << "round " << round;
        EXPECT_TRUE(holdsTheRecording(first.savedAs)) << "round " << round;
        EXPECT_EQ(contents(second.savedAs), asText(encodeDataFile(other))) << "round " << round;
        EXPECT_EQ(contents(exportPathFor(second.savedAs)), asText(encodeTextExport(other)));
    }
}

// A restarted logger whose FILE's folder is full numbers on from what that folder holds;
// in the folder its files fall back to, its file goes after the series' files there.
TEST_F(UnattendedSaveTest, APartOfASeriesGoesAfterTheSeriesInTheFolderThatTakesIt) {
    const fs::path full = dir_.path() / "full";
    const fs::path fallback = dir_.path() / "fallback";
    fs::create_directories(fallback);
    put(full, "a file where the folder should be");
    for (const char* earlier : {"run-0005.RavDat", "run-0006.RavDat", "run-0007.csv"}) {
        put(fallback / earlier, "an earlier run's");
    }
    // The first folder is a file, so the save falls back. There run-0005 and run-0006 are taken,
    // and run-0007 is taken only by its export, so the next number is 0008 and the earlier files
    // are left alone.
    ASSERT_TRUE(
        saveInFirstFreePlace({full, fallback}, seriesNames(full / "run", 5), recording_, report_)
            .ok());
    EXPECT_EQ(report_.savedAs, fallback / "run-0008.RavDat");
    EXPECT_EQ(contents(fallback / "run-0005.RavDat"), "an earlier run's");
    EXPECT_TRUE(holdsTheRecording(report_.savedAs));
}

TEST_F(UnattendedSaveTest, AFolderThatCannotBeWrittenIsPassedOverWithItsReason) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoFileModes;
#else
    const fs::path readOnly = dir_.path() / "Quelm";
    const fs::path open = dir_.path() / "open";
    fs::create_directories(readOnly);
    fs::create_directories(open);
    // 0555 leaves the folder readable and searchable but not writable.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0555), 0);

    const std::string outcome = runAsOrdinaryUser(
        [&]() -> std::string {
            if (!save({readOnly, open}).ok()) {
                return "not saved";
            }
            if (report_.savedAs != open / kName || !holdsTheRecording(report_.savedAs)) {
                return "saved as " + report_.savedAs.string();
            }
            if (report_.passedOver.size() != 1 ||
                !contains(report_.passedOver[0], readOnly.string())) {
                return "reasons: " + std::to_string(report_.passedOver.size());
            }
            // Nothing at all may be left in the folder that refused the write.
            return fs::is_empty(readOnly) ? "" : "something was left in the read-only folder";
        },
        {readOnly, open});
    EXPECT_EQ(outcome, "");
#endif
}

TEST_F(UnattendedSaveTest, WhenNoFolderTakesItEveryReasonIsGivenTheFirstFirst) {
    const fs::path file = dir_.path() / "file";
    put(file, "x");
    // A path under a regular file cannot be a folder nor be made one, so the second folder fails
    // too.
    const fs::path underFile = file / "quelm";

    const Status saved = save({file, underFile});
    ASSERT_FALSE(saved.ok());
    // With no folder taking the files, savedAs stays empty while passedOver holds a reason for
    // each folder.
    EXPECT_TRUE(report_.savedAs.empty());
    ASSERT_EQ(report_.passedOver.size(), 2u);
    const std::string& reason = saved.reason();
    EXPECT_TRUE(reason.starts_with(kSaveFailedMessage)) << reason;
    const auto first = reason.find("\"" + file.string() + "\": it is not a folder");
    const auto second = reason.find("\"" + underFile.string() + "\"");
    EXPECT_NE(first, std::string::npos) << reason;
    EXPECT_NE(second, std::string::npos) << reason;
    // The message keeps the list's order, the first folder's reason before the second's.
    EXPECT_LT(first, second) << reason;
}

} // namespace
} // namespace quelm::test
