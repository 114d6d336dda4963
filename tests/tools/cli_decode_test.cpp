// quelm-cli decode, run as a user runs it: hex lines in, JSON lines out.

#include "core/meter/hex_line.h"

#include "support/frame_builder.h"
#include "support/temp_dir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <fstream>

namespace quelm {
namespace {

using test::FrameBuilder;

// What one run of quelm-cli decode leaves: its exit code, each non-empty output line parsed as a
// JSON object, and its standard error as text.
struct DecodeRun {
    int exitCode;
    QList<QJsonObject> lines;
    QString stderrText;
};

// Feeds the input on standard input and closes it, so the tool sees the end of its input and can
// finish; waits at most ten seconds. A line that is not valid JSON becomes an empty object.
DecodeRun decode(const std::string& input, const QStringList& extra = {}) {
    QProcess p;
    p.start(QUELM_CLI_PATH, QStringList{"decode"} + extra);
    p.write(input.data(), static_cast<qint64>(input.size()));
    p.closeWriteChannel();
    p.waitForFinished(10000);
    DecodeRun run{p.exitCode(), {}, QString::fromUtf8(p.readAllStandardError())};
    // Splitting on newlines leaves an empty piece after the final newline, which is skipped.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty()) {
            run.lines.push_back(QJsonDocument::fromJson(line).object());
        }
    }
    return run;
}

// One frame as a hex text line, ending in a newline so such lines join into a trace.
std::string hex(const std::vector<std::uint8_t>& bytes) {
    return formatHexLine(bytes) + "\n";
}

TEST(CliDecode, OneObjectPerEventWithTheWholeContract) {
    // A frame with its trailer byte zeroed, which the tool must report as no frame.
    std::vector<std::uint8_t> notFrame = FrameBuilder();
    notFrame[frame::kTrailerOffset] = 0;
    // The comment line and the blank line print nothing, so three hex lines give three objects.
    const std::string input = "# a trace\n\n" + hex(FrameBuilder()) + hex(notFrame) +
                              "AA6164 6A67\n"; // spaces between pairs are optional
    const DecodeRun run = decode(input);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText.toStdString();
    ASSERT_EQ(run.lines.size(), 3);
    EXPECT_EQ(run.lines[1], QJsonObject({{"frame", false}}));
    EXPECT_EQ(run.lines[2], QJsonObject({{"frame", false}}));

    const QJsonObject& f = run.lines[0];
    // Every key a frame object carries; QJsonObject::keys returns its keys sorted, hence the
    // sorted copy.
    const QStringList keys = {"frame",
                              "airT",
                              "irT",
                              "airV",
                              "cfm",
                              "cmm",
                              "tempInF",
                              "tempUnitText",
                              "velocityUnitIndex",
                              "velocityUnitText",
                              "velocityFactor",
                              "battery",
                              "backlight",
                              "areaDigit",
                              "texts",
                              "extremes",
                              "extremeTexts",
                              "alarms"};
    QStringList sortedKeys = keys;
    sortedKeys.sort();
    EXPECT_EQ(f.keys(), sortedKeys);
    EXPECT_EQ(f["texts"].toObject().size(), 16);
    EXPECT_EQ(f["extremes"].toObject().size(), 6);
    EXPECT_EQ(f["extremeTexts"].toObject().size(), 6);
    EXPECT_EQ(f["alarms"].toObject().size(), 6);
    EXPECT_EQ(f["airT"].toDouble(), 22.0);
    EXPECT_EQ(f["velocityUnitText"].toString(), "m/s");
    EXPECT_EQ(f["battery"].toString(), "Normal");
    EXPECT_EQ(f["texts"].toObject()["upperCount"].toString(), "     ") << "blanks are kept";
    EXPECT_EQ(f["extremeTexts"].toObject()["airTMax"].toString(), "22.0 C");
}

TEST(CliDecode, StatePersistsAcrossLinesAndNumbersRoundTrip) {
    // The first frame's IR reading of -200 leaves irT at -9000 in the second, even though that
    // frame carries 25, so decoder state carries across lines; comparing as float checks that
    // values survive the JSON round trip.
    const std::string input = hex(FrameBuilder().real(frame::kIrT, -200.0f)) +
                              hex(FrameBuilder().real(frame::kIrT, 25.0f).real(frame::kAirT, 0.1f));
    const DecodeRun run = decode(input);
    ASSERT_EQ(run.lines.size(), 2);
    EXPECT_EQ(run.lines[1]["irT"].toDouble(), -9000.0) << "the IR sensor is still settling";
    EXPECT_EQ(static_cast<float>(run.lines[1]["airT"].toDouble()), 0.1f);
    EXPECT_EQ(static_cast<float>(run.lines[1]["extremes"].toObject()["airTMin"].toDouble()), 0.1f);
}

// Without limits an air temperature of 30 raises no high alarm; with the first of the six limits
// at 25 it does.
TEST(CliDecode, LimitsDriveTheAlarms) {
    const std::string input = hex(FrameBuilder().real(frame::kAirT, 30.0f));
    EXPECT_FALSE(decode(input).lines[0]["alarms"].toObject()["airTHigh"].toBool());
    const DecodeRun run = decode(input, {"--limits", "25,940,5900,0,0,0"});
    EXPECT_TRUE(run.lines[0]["alarms"].toObject()["airTHigh"].toBool());
}

TEST(CliDecode, BadInputNamesTheLineAndStops) {
    const std::string input = hex(FrameBuilder()) + "# fine\nAA 6G\n" + hex(FrameBuilder());
    const DecodeRun run = decode(input);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.lines.size(), 1) << "lines before the bad one are already printed";
    EXPECT_TRUE(run.stderrText.contains("line 3")) << run.stderrText.toStdString();

    // Each of these gives exit code 2: an odd count of hex digits, limits with only three values,
    // and limits with a value that is not a number.
    EXPECT_EQ(decode("ABC\n").exitCode, 2) << "half a byte";
    EXPECT_EQ(decode("", {"--limits", "1,2,3"}).exitCode, 2);
    EXPECT_EQ(decode("", {"--limits", "1,2,3,4,5,x"}).exitCode, 2);
}

TEST(CliDecode, ReadsAFileArgument) {
    test::TempDir dir;
    const auto path = dir.path() / "trace.hex";
    std::ofstream(path) << hex(FrameBuilder());
    // A path argument is read instead of standard input; a missing file gives exit code 1, not the
    // 2 of bad input.
    const DecodeRun run = decode("", {QString::fromStdString(path.string())});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines.size(), 1);
    EXPECT_EQ(decode("", {QString::fromStdString((dir.path() / "none").string())}).exitCode, 1);
}

} // namespace
} // namespace quelm
