// quelm-cli report, run as a user runs it, its PDF read back with poppler.

#include "core/formats/data_file.h"

#include "support/poppler_tools.h"
#include "support/small_tmpfs.h"
#include "support/temp_dir.h"
#include "support/utc_time_zone.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quelm::test {
namespace {

struct CliRun {
    int exitCode;
    QString err;
};

// Sets LC_ALL in the child's environment to the given locale, "C" by default; the first test
// expects the C locale to give A4 paper. Waits at most 30 seconds.
CliRun cli(const QStringList& arguments, const QString& locale = "C") {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    p.setProcessEnvironment(env);
    p.start(QUELM_CLI_PATH, arguments);
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

QString q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Writes the bytes in binary mode, replacing any file already at the path.
void put(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// Nine samples 10 s apart from 12:00:00, kept with a -250 … 250 axis.
Recording nineSamples() {
    Recording r;
    for (int i = 0; i < 9; ++i) {
        // Values run 0, 10, …, 80, so the last sample's channels are 80, 85, 8, 160 and 4.
        const float v = 10.0f * static_cast<float>(i);
        r.samples.push_back({v, v + 5, v / 10, v * 2, v / 20});
    }
    r.start = recordingStartAt(1773489600); // 2026-03-14 12:00:00 UTC
    // Eight intervals of 10 s run from 12:00:00 to 12:01:20, which is the last time label the
    // first test expects.
    r.sampleRate = 10;
    r.units = {.tempInF = 0,
               .tempUnitText = "C",
               .velocityUnitIndex = MetresPerSecond,
               .velocityUnitText = "m/s",
               .velocityFactor = 1.0f};
    r.yAxis = {.yGain = 50, .yOffset = -5};
    return r;
}

class CliReport : public ::testing::Test {
protected:
    void SetUp() override {
        useUtcTimeZone(); // the children inherit it
        // The encoded recording is saved once per test; every command in the test reads this file.
        saved_ = dir_.path() / "rec.RavDat";
        put(saved_, encodeDataFile(nineSamples()));
    }

    // Output paths sit inside the test's temporary folder, which the test removes.
    std::filesystem::path out(const char* name) const { return dir_.path() / name; }

    TempDir dir_;
    std::filesystem::path saved_;
};

TEST_F(CliReport, WritesTheGraphWindowsPageWithTheFilesAxisAndTimes) {
    const auto pdf = out("report.pdf");
    const CliRun run = cli({"report", q(saved_), "-o", q(pdf)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // pdfInfo and pdfText read the PDF back through poppler's tools.
    EXPECT_TRUE(pdfInfo(q(pdf)).contains("A4")) << "the C locale's paper";
    const QString text = pdfText(q(pdf));
    // The report must show: the title, all three channel names, both flow units, the file's axis
    // ends with its midpoint, and a label every 20 s from start to end.
    for (const char* expected :
         {"Test Report", "AirT", "IRT", "AirV", "CFM", "CMM", "-250.0", "0.0", "250.0", "12:00:00",
          "12:00:20", "12:00:40", "12:01:00", "12:01:20"}) {
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n"
                                                            << text.toStdString();
    }
}

TEST_F(CliReport, ShowAndPaperChooseTheChannelsAndTheSheet) {
    const auto pdf = out("airv.pdf");
    const CliRun run =
        cli({"report", q(saved_), "-o", q(pdf), "--show", "airv,FLOW", "--paper", "letter"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(pdfInfo(q(pdf)).contains("612 x 792 pts"));
    const QString text = pdfText(q(pdf));
    EXPECT_TRUE(text.contains("AirV"));
    EXPECT_TRUE(text.contains("CFM"));
    EXPECT_TRUE(text.contains("CMM"));
    // Channels not named in --show must be missing from the text.
    EXPECT_FALSE(text.contains("AirT"));
    EXPECT_FALSE(text.contains("IRT"));
}

TEST_F(CliReport, BadFilesFailAsInfoDoesAndWriteNothing) {
    std::vector<std::uint8_t> bytes = encodeDataFile(nineSamples());
    std::vector<std::uint8_t> wrong = bytes;
    // Changing the second byte must be read as a wrong format.
    wrong[1] = 'v';
    put(out("wrong.RavDat"), wrong);
    // Keeping only the first 50 bytes must be read as a file that ends early.
    put(out("short.RavDat"), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 50));
    Recording empty = nineSamples();
    // A well-formed file with no samples, which report must also refuse.
    empty.samples.clear();
    put(out("empty.RavDat"), encodeDataFile(empty));

    struct Case {
        const char* file;
        const char* says;
    };
    // Each bad file pairs with text its error must contain. "missing.RavDat" is never written.
    const Case cases[] = {
        {"wrong.RavDat", "Invalid Format!"},
        {"short.RavDat", "ends early"},
        {"missing.RavDat", "Cannot open"},
        {"empty.RavDat", "no samples"},
    };
    for (const auto& c : cases) {
        const auto pdf = out("bad.pdf");
        const CliRun run = cli({"report", q(out(c.file)), "-o", q(pdf)});
        EXPECT_EQ(run.exitCode, 1) << c.file;
        EXPECT_TRUE(run.err.contains(c.says)) << c.file << ": " << run.err.toStdString();
        // No case may leave bad.pdf behind, because one shared path serves all four cases.
        EXPECT_FALSE(std::filesystem::exists(pdf)) << c.file;
    }
    // An output folder that does not exist must fail with status 1 and a message that names the
    // path.
    const CliRun unwritable = cli({"report", q(saved_), "-o", q(out("no/such/dir/r.pdf"))});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.err.contains("no/such/dir")) << unwritable.err.toStdString();
}

TEST_F(CliReport, APdfThatDoesNotFitKeepsTheOldOne) {
    SmallTmpfs disk(64 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.whyNot();
    }
    const auto old = disk.path() / "old.pdf";
    const std::string oldBytes(100, 'p');
    std::ofstream(old, std::ios::binary) << oldBytes;
    // Leaves no free page on the 64 KiB tmpfs, so saving the new PDF must fail.
    ASSERT_TRUE(disk.leaveFreePages(0));
    const CliRun run = cli({"report", q(saved_), "-o", q(old)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.trimmed().split('\n').constLast().startsWith(
        "quelm-cli report: Could not save \"" + q(old) + "\": the disk is full."))
        << run.err.toStdString();
    std::ifstream in(old, std::ios::binary);
    // The old PDF must read back unchanged, 100 'p' bytes, after the failed save.
    const std::string now(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(now == oldBytes) << "the old PDF was changed, to " << now.size() << " bytes";
}

TEST_F(CliReport, UsageErrorsExitWithTwo) {
    const QString pdf = q(out("u.pdf"));
    // The usage errors are: no -o, no input, an unknown channel, and a paper name report does not
    // take. All must exit 2 and leave u.pdf unwritten.
    const QStringList cases[] = {
        {"report", q(saved_)},
        {"report", "-o", pdf},
        {"report", q(saved_), "-o", pdf, "--show", "airt,co2"},
        {"report", q(saved_), "-o", pdf, "--paper", "a3"},
    };
    for (const auto& arguments : cases) {
        const CliRun run = cli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
    EXPECT_FALSE(std::filesystem::exists(out("u.pdf")));
}

} // namespace
} // namespace quelm::test
