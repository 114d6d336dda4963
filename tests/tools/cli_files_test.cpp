// quelm-cli info and export, run as a user runs them.

#include "core/formats/data_file.h"
#include "core/saving/save_command.h"

#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/utc_time_zone.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quelm {
namespace {

using test::CliRun;

// Runs the program through the shared test::runProgram helper.
CliRun cli(const QStringList& arguments) {
    return test::runProgram(QUELM_CLI_PATH, arguments);
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

QString q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

Recording threeSamples() {
    Recording r;
    // kNoData marks the missing temperature readings of the second sample.
    r.samples = {{21.5f, 24.75f, 1.0f, 12.34f, 0.5f},
                 {kNoData, kNoData, 3.0f, 123.4f, 2.0f},
                 {22.25f, 25.0f, 1.5f, 1234.0f, 0.5f}};
    r.start = recordingStartAt(1796571910); // 2026-12-06 15:45:10 UTC
    r.sampleRate = 2;
    r.units = {.tempInF = 1,
               .tempUnitText = "F",
               .velocityUnitIndex = FeetPerMinute,
               .velocityUnitText = "ft/min",
               .velocityFactor = 196.87f};
    r.yAxis = {.yGain = 50, .yOffset = -5};
    return r;
}

class CliFiles : public ::testing::Test {
protected:
    void SetUp() override {
        test::useUtcTimeZone(); // the children inherit it
        saved_ = dir_.path() / "rec.RavDat";
        // writeRecordingFiles writes rec.RavDat and, beside it, rec.csv.
        // ExportWritesWhatSaveWroteBesideTheDataFile reads that rec.csv.
        ASSERT_TRUE(writeRecordingFiles(saved_, threeSamples()).ok());
    }

    test::TempDir dir_;
    std::filesystem::path saved_;
};

TEST_F(CliFiles, InfoPrintsTheStoredFields) {
    const CliRun run = cli({"info", q(saved_)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith('\n'));
    // info prints exactly one JSON object followed by a newline. Its start uses a space rather
    // than the "T" that export and --stats use.
    EXPECT_EQ(QJsonDocument::fromJson(run.out).object(),
              QJsonObject({{"signature", "VELKOR"},
                           {"sampleCount", 3},
                           {"tempInF", 1},
                           {"velocityUnitIndex", 1},
                           {"start", "2026-12-06 15:45:10"},
                           {"sampleRate", 2},
                           {"velocityFactor", 196.87},
                           {"tempUnitText", "F"},
                           {"velocityUnitText", "ft/min"},
                           {"yGain", 50},
                           {"yOffset", -5}}));
}

TEST_F(CliFiles, ExportWritesWhatSaveWroteBesideTheDataFile) {
    // The export that writeRecordingFiles wrote beside the data file is the reference for every
    // export below.
    const std::string savedExport = contents(dir_.path() / "rec.csv");
    ASSERT_FALSE(savedExport.empty());

    const auto other = dir_.path() / "other.txt";
    // The .txt extension after -o does not change the content; the output is still the same text
    // export.
    CliRun run = cli({"export", q(saved_), "-o", q(other)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(contents(other), savedExport);

    // rec.csv is removed first, so the default-path export has to write it anew.
    std::filesystem::remove(dir_.path() / "rec.csv");
    run = cli({"export", q(saved_)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(contents(dir_.path() / "rec.csv"), savedExport);

    // Without a trailing ".RavDat", ".csv" is appended to the whole name.
    std::filesystem::copy_file(saved_, dir_.path() / "copy.dat");
    run = cli({"export", q(dir_.path() / "copy.dat")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(contents(dir_.path() / "copy.dat.csv"), savedExport);
}

TEST_F(CliFiles, BadFilesAndBadUsage) {
    std::vector<std::uint8_t> bytes = encodeDataFile(threeSamples());
    std::vector<std::uint8_t> wrong = bytes;
    wrong[1] = 'v';
    put(dir_.path() / "wrong.RavDat", wrong);
    // The first 50 bytes of a valid file end inside the samples, as the expected message reports.
    put(dir_.path() / "short.RavDat", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 50));
    std::vector<std::uint8_t> huge = bytes;
    huge[9] = 0x01; // 65539 samples
    put(dir_.path() / "huge.RavDat", huge);

    struct Case {
        const char* name;
        QStringList arguments;
        int exitCode;
        QString err; // standard error starts with this
    };
    const Case cases[] = {
        {"wrong signature",
         {"info", q(dir_.path() / "wrong.RavDat")},
         1,
         q(dir_.path() / "wrong.RavDat") + ": Invalid Format!\n"},
        {"cut short",
         {"info", q(dir_.path() / "short.RavDat")},
         1,
         q(dir_.path() / "short.RavDat") + ": The file ends early, at byte 50, in the samples.\n"},
        {"count too large",
         {"info", q(dir_.path() / "huge.RavDat")},
         1,
         q(dir_.path() / "huge.RavDat") + ": Invalid Format! The file claims 65539 samples"},
        {"missing file", {"info", q(dir_.path() / "none.RavDat")}, 1, "Cannot open "},
        {"export of a wrong signature",
         {"export", q(dir_.path() / "wrong.RavDat")},
         1,
         q(dir_.path() / "wrong.RavDat") + ": Invalid Format!\n"},
        {"export of a file cut short",
         {"export", q(dir_.path() / "short.RavDat")},
         1,
         q(dir_.path() / "short.RavDat") + ": The file ends early"},
        {"export into a missing folder",
         {"export", q(saved_), "-o", q(dir_.path() / "no" / "such.csv")},
         1,
         "quelm-cli export: "},
        {"info without a file", {"info"}, 2, "quelm-cli info: "},
        {"export with two files", {"export", q(saved_), q(saved_)}, 2, "quelm-cli export: "},
        {"unknown option", {"info", "--bogus", q(saved_)}, 2, "quelm-cli info: "},
    };
    for (const Case& c : cases) {
        const CliRun run = cli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        // Only a prefix of standard error is checked, so messages may continue after the expected
        // text.
        EXPECT_TRUE(run.err.startsWith(c.err)) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
    }
    // Exports that fail to read their file leave no .csv beside the data file.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "wrong.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "short.csv"));
}

// Unit texts are copied onto every line of the export: a file with 6000 samples and texts
// of megabytes would ask for an export of tens of gigabytes.
TEST_F(CliFiles, AFileWithHostileUnitTextsIsRefusedAsDamaged) {
    Recording hostile = threeSamples();
    // kMostStoredSamples copies of the first sample, together with 2 MiB unit texts, would give an
    // export far larger than any real one, because both texts are repeated on every line.
    hostile.samples.resize(kMostStoredSamples, hostile.samples.front());
    // 2 * 1024 * 1024 = 2097152 characters, the count the expected message quotes.
    hostile.units.tempUnitText = std::string(2 * 1024 * 1024, 'F');
    hostile.units.velocityUnitText = std::string(2 * 1024 * 1024, 'v');
    const auto file = dir_.path() / "hostile.RavDat";
    put(file, encodeDataFile(hostile));
    // info refuses the file too, so the check sits in the reader and not only in export.
    for (const char* command : {"export", "info"}) {
        const CliRun run = cli({command, q(file)});
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_TRUE(run.err.startsWith(
            q(file) + ": Invalid Format! The temperature unit text at byte 120045 claims "
                      "2097152 characters; a unit text holds at most 255."))
            << command << ": " << run.err.toStdString();
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "hostile.csv"));
}

} // namespace
} // namespace quelm
