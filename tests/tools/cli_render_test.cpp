// quelm-cli render, run as a user runs it, against the window's own drawing.

#include "core/formats/data_file.h"
#include "core/logger/logger_review.h"
#include "qt/logger/logger_graph_draw.h"

#include "support/small_tmpfs.h"
#include "support/temp_dir.h"

#include <QImage>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace quelm {
namespace {

struct CliRun {
    int exitCode;
    QString err;
};

// Runs the program at the build's QUELM_CLI_PATH with these arguments, waits at most 20 seconds,
// and then reads everything the program wrote to standard error. Standard output is not kept,
// because render writes its picture to the -o file.
CliRun cli(const QStringList& arguments) {
    QProcess p;
    p.start(QUELM_CLI_PATH, arguments);
    p.waitForFinished(20000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// Converts a filesystem path to the QString form that QProcess arguments and QImage loading take.
QString q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Builds 300 samples that follow a sine around 40, swinging between 10 and 70 with a period of
// about 188 samples (2π·30), so the graph has curves rather than a flat line. All five channels
// come from the same value: at s = 0 they are 40, 45, 4, 80 and 13.33.
Recording wave() {
    Recording r;
    for (int s = 0; s < 300; ++s) {
        const float v = 40.0f + 30.0f * std::sin(static_cast<float>(s) / 30.0f);
        r.samples.push_back({v, v + 5, v / 10, v * 2, v / 3});
    }
    r.start = recordingStartAt(1796571910);
    r.sampleRate = 2;
    r.units.tempUnitText = "C";
    r.units.velocityUnitText = "m/s";
    // The file's own axis is gain 10 and offset 0. The second test overrides it from the command
    // line.
    r.yAxis = {10, 0};
    return r;
}

// The window's first paint after loading the recording.
QImage windowPicture(const Recording& saved, QSize size, GraphChannels show,
                     std::optional<YScale> scale = std::nullopt) {
    // The recording goes through encode and read, as the program reads it from disk, so both
    // pictures are drawn from the same decoded values.
    const std::vector<std::uint8_t> bytes = encodeDataFile(saved);
    LoggerReview review;
    Result<Recording> read = readDataFile(bytes);
    EXPECT_TRUE(read.ok()) << read.reason();
    review.shown() = std::move(read.value());
    // Setting the pending flag and calling appendPending repeats the window's loading steps, so
    // that zoom() and layout() below are the ones its first paint uses. The result of
    // appendPending is discarded.
    review.flags().recordPending = true;
    (void)review.appendPending();
    // A scale given to this function replaces the file's axis after loading, just as --y-gain and
    // --y-offset do.
    if (scale) {
        review.shown().yAxis = {scale->yGain, scale->yOffset};
    }
    // RGB32 is the format rendered() converts the PNG to, so QImage equality compares pixels of
    // the same format.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    LoggerGraphPainter painter;
    (void)painter.paint(p, size, review.shown(), false, show, review.zoom(), review.layout());
    return image;
}

class CliRender : public ::testing::Test {
protected:
    void SetUp() override {
        // The child process inherits this process's environment, so both pictures format their
        // time labels in UTC.
        qputenv("TZ", "UTC");
        file_ = dir_.path() / "wave.RavDat";
        const std::vector<std::uint8_t> bytes = encodeDataFile(wave());
        std::ofstream(file_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        out_ = dir_.path() / "out.png";
    }
    // Loads the PNG the program wrote and converts it to RGB32 so it can be compared with
    // windowPicture pixel for pixel. A missing file gives a null image, which matches nothing.
    QImage rendered() const { return QImage(q(out_)).convertToFormat(QImage::Format_RGB32); }

    test::TempDir dir_;
    std::filesystem::path file_;
    std::filesystem::path out_;
};

TEST_F(CliRender, DrawsWhatTheWindowPaints) {
    const CliRun run = cli({"render", q(file_), "-o", q(out_)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Without options, the picture must equal a 946 by 598 paint with the default channel flags.
    EXPECT_EQ(rendered(), windowPicture(wave(), QSize(946, 598), GraphChannels{}));
}

TEST_F(CliRender, OptionsOverrideSizeChannelsAndScale) {
    const CliRun run = cli({"render", q(file_), "-o", q(out_), "--size", "1200x700", "--show",
                            "airt,flow", "--y-gain", "20", "--y-offset", "-5"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image = rendered();
    EXPECT_EQ(image.size(), QSize(1200, 700));
    EXPECT_EQ(image,
              windowPicture(wave(), QSize(1200, 700), {true, false, false, true}, YScale{20, -5}));
}

TEST_F(CliRender, BadFilesAndArguments) {
    const std::filesystem::path wrong = dir_.path() / "wrong.RavDat";
    // A few bytes that are not a data file, so render must exit 1 and name the file with "Invalid
    // Format!".
    std::ofstream(wrong) << "\x06VELKOX";
    CliRun run = cli({"render", q(wrong), "-o", q(out_)});
    EXPECT_EQ(run.exitCode, 1);
    // The last line: a GUI application may warn about its environment first.
    EXPECT_EQ(run.err.trimmed().split('\n').constLast(), q(wrong) + ": Invalid Format!");
    // A file that fails to read leaves no picture behind.
    EXPECT_FALSE(std::filesystem::exists(out_));

    run = cli({"render", q(dir_.path() / "missing.RavDat"), "-o", q(out_)});
    EXPECT_EQ(run.exitCode, 1);

    // Each of these must exit 2 and write something to standard error. The cases are: no -o, no
    // input, two rejected sizes, an unknown channel name, and a rejected gain and offset.
    const QStringList usageErrors[] = {
        {"render", q(file_)},
        {"render", "-o", q(out_)},
        {"render", q(file_), "-o", q(out_), "--size", "100x100"},
        {"render", q(file_), "-o", q(out_), "--size", "wide"},
        {"render", q(file_), "-o", q(out_), "--show", "airt,co2"},
        {"render", q(file_), "-o", q(out_), "--y-gain", "3"},
        {"render", q(file_), "-o", q(out_), "--y-offset", "1"},
    };
    for (const QStringList& args : usageErrors) {
        run = cli(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << args.join(' ').toStdString();
    }
}

TEST_F(CliRender, APictureThatDoesNotFitKeepsTheOldOne) {
    // A 64 KiB tmpfs. Where it cannot be mounted, the test is skipped and the reason is given.
    test::SmallTmpfs disk(64 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.whyNot();
    }
    const auto old = disk.path() / "old.png";
    const std::string oldBytes(100, 'p');
    std::ofstream(old, std::ios::binary) << oldBytes;
    // Leaves no free page, so writing the new picture must fail with the disk-full message.
    ASSERT_TRUE(disk.leaveFreePages(0));
    const CliRun run = cli({"render", q(file_), "-o", q(old)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.trimmed().split('\n').constLast().startsWith(
        "quelm-cli render: Could not save \"" + q(old) + "\": the disk is full."))
        << run.err.toStdString();
    std::ifstream in(old, std::ios::binary);
    // The file must still be the 100 'p' bytes. The program may not truncate or overwrite the
    // target before the whole new picture has been written.
    const std::string now(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(now == oldBytes) << "the old picture was changed, to " << now.size() << " bytes";
}

} // namespace
} // namespace quelm
