// quelm-cli info --stats, run as a user runs it: the statistics of a data file's samples as
// JSON, narrowed with --from and --to, and its usage errors.

#include "core/saving/save_command.h"

#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/utc_time_zone.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

namespace quelm {
namespace {

using test::CliRun;

CliRun cli(const QStringList& arguments) {
    return test::runProgram(QUELM_CLI_PATH, arguments);
}

// Samples at 15:45:10, 12, 14 and 16 UTC on 2026-12-06; the second without temperatures.
Recording fourSamples() {
    Recording r;
    r.samples = {{20.0f, 24.0f, 1.0f, 10.0f, 0.5f},
                 {kNoData, kNoData, 3.0f, 30.0f, 1.5f},
                 {22.0f, 26.0f, 2.0f, 20.0f, 1.0f},
                 {24.0f, 28.0f, 4.0f, 40.0f, 2.0f}};
    r.start = recordingStartAt(1796571910);
    r.sampleRate = 2;
    r.units.tempUnitText = "C";
    r.units.velocityUnitIndex = MetresPerSecond;
    r.units.velocityUnitText = "m/s";
    // The Y-axis settings are stored in the file but do not take part in the statistics below.
    r.yAxis = {10, 0};
    return r;
}

class CliInfoStats : public ::testing::Test {
protected:
    void SetUp() override {
        test::useUtcTimeZone(); // the children inherit it
        file_ = dir_.path() / "rec.RavDat";
        ASSERT_TRUE(writeRecordingFiles(file_, fourSamples()).ok());
        path_ = QString::fromStdString(file_.string());
    }
    // Runs info --stats with any extra options, checks for a clean exit and a single line of
    // output, and returns the parsed object. The checks are non-fatal, so a failed parse returns
    // an empty object and the caller's checks fail too.
    QJsonObject statistics(const QStringList& more = {}) {
        const CliRun run = cli(QStringList{"info", path_, "--stats"} + more);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        EXPECT_TRUE(run.out.endsWith('\n'));
        EXPECT_EQ(run.out.count('\n'), 1) << "one line";
        return QJsonDocument::fromJson(run.out).object();
    }

    test::TempDir dir_;
    std::filesystem::path file_;
    QString path_;
};

TEST_F(CliInfoStats, EveryChannelsFiguresOfTheWholeRecording) {
    const QJsonObject s = statistics();
    // "from" and "to" are the times of the first and last samples taken, not the requested bounds.
    // With sampleRate 2 the samples fall at 10, 12, 14 and 16, which spans 6 seconds.
    EXPECT_EQ(s["from"].toString(), "2026-12-06T15:45:10");
    EXPECT_EQ(s["to"].toString(), "2026-12-06T15:45:16");
    EXPECT_EQ(s["seconds"].toInt(), 6);
    EXPECT_EQ(s["samples"].toInt(), 4);
    const QJsonObject channels = s["channels"].toObject();
    // QJsonObject keeps its keys sorted, so the channels are listed in alphabetical order.
    EXPECT_EQ(channels.keys(), (QStringList{"airT", "airV", "cfm", "cmm", "irT"}));
    struct Figures {
        const char* key;
        const char* unit;
        int readings;
        int withoutReading;
        double min, mean, max, sd;
    };
    // The sample standard deviation (n - 1), rounded a decimal past the read-out's.
    const Figures expected[] = {
        {"airT", "degC", 3, 1, 20.0, 22.0, 24.0, 2.0},
        {"irT", "degC", 3, 1, 24.0, 26.0, 28.0, 2.0},
        {"airV", "m/s", 4, 0, 1.0, 2.5, 4.0, 1.291},
        {"cfm", "CFM", 4, 0, 10.0, 25.0, 40.0, 12.910},
        {"cmm", "CMM", 4, 0, 0.5, 1.25, 2.0, 0.6455},
    };
    for (const Figures& f : expected) {
        const QJsonObject c = channels[f.key].toObject();
        SCOPED_TRACE(f.key);
        EXPECT_EQ(c["unit"].toString(), f.unit);
        EXPECT_EQ(c["readings"].toInt(), f.readings);
        EXPECT_EQ(c["withoutReading"].toInt(), f.withoutReading);
        // EXPECT_DOUBLE_EQ allows only a few ULP of difference, so the program must print these
        // rounded values exactly.
        EXPECT_DOUBLE_EQ(c["min"].toDouble(), f.min);
        EXPECT_DOUBLE_EQ(c["mean"].toDouble(), f.mean);
        EXPECT_DOUBLE_EQ(c["max"].toDouble(), f.max);
        EXPECT_DOUBLE_EQ(c["sd"].toDouble(), f.sd);
    }
}

TEST_F(CliInfoStats, FromAndToTakeTheSamplesBetweenThemIncluded) {
    struct Case {
        QStringList range;
        const char* from;
        const char* to;
        int samples;
    };
    // An inclusive bound that falls between samples snaps inward. --from 15:45:11 starts at the
    // 15:45:12 sample, and --to 15:45:13 ends at the 15:45:12 sample. Equal bounds on a sample
    // take that one sample.
    const Case cases[] = {
        {{"--from", "2026-12-06T15:45:12", "--to", "2026-12-06T15:45:14"},
         "2026-12-06T15:45:12",
         "2026-12-06T15:45:14",
         2},
        {{"--from", "2026-12-06T15:45:11"}, "2026-12-06T15:45:12", "2026-12-06T15:45:16", 3},
        {{"--to", "2026-12-06T15:45:13"}, "2026-12-06T15:45:10", "2026-12-06T15:45:12", 2},
        {{"--from", "2026-12-06T15:45:16", "--to", "2026-12-06T15:45:16"},
         "2026-12-06T15:45:16",
         "2026-12-06T15:45:16",
         1},
    };
    for (const Case& c : cases) {
        const QJsonObject s = statistics(c.range);
        SCOPED_TRACE(c.range.join(' ').toStdString());
        EXPECT_EQ(s["from"].toString(), c.from);
        EXPECT_EQ(s["to"].toString(), c.to);
        EXPECT_EQ(s["samples"].toInt(), c.samples);
    }
    // Samples 1 and 2: one temperature reading, so no deviation.
    const QJsonObject airT =
        statistics({"--from", "2026-12-06T15:45:12", "--to", "2026-12-06T15:45:14"})["channels"]
            .toObject()["airT"]
            .toObject();
    EXPECT_EQ(airT["readings"].toInt(), 1);
    EXPECT_EQ(airT["withoutReading"].toInt(), 1);
    EXPECT_DOUBLE_EQ(airT["mean"].toDouble(), 22.0);
    EXPECT_TRUE(airT["sd"].isNull());
}

TEST_F(CliInfoStats, AStretchWithoutASampleSaysSo) {
    // 15:45:13 falls between the samples at 12 and 14, so the range holds no sample. This is exit
    // 1, a data error, not a usage error.
    const CliRun between = cli(
        {"info", path_, "--stats", "--from", "2026-12-06T15:45:13", "--to", "2026-12-06T15:45:13"});
    EXPECT_EQ(between.exitCode, 1);
    EXPECT_TRUE(between.out.isEmpty());
    EXPECT_EQ(between.err, "quelm-cli info: " + path_ +
                               ": no sample was taken from 2026-12-06T15:45:13 to "
                               "2026-12-06T15:45:13; its samples run from 2026-12-06T15:45:10 "
                               "to 2026-12-06T15:45:16\n");
    // With only --from given, the message says "to its end" instead of a second time.
    const CliRun after = cli({"info", path_, "--stats", "--from", "2026-12-07T00:00:00"});
    EXPECT_EQ(after.exitCode, 1);
    EXPECT_TRUE(after.err.contains("from 2026-12-07T00:00:00 to its end;"))
        << after.err.toStdString();

    Recording none = fourSamples();
    none.samples.clear();
    const std::filesystem::path empty = dir_.path() / "empty.RavDat";
    // A recording with no samples is still written and read; only --stats refuses it.
    ASSERT_TRUE(writeRecordingFiles(empty, none).ok());
    const QString emptyPath = QString::fromStdString(empty.string());
    const CliRun nothing = cli({"info", emptyPath, "--stats"});
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_EQ(nothing.err, "quelm-cli info: " + emptyPath + " holds no sample\n");
}

TEST_F(CliInfoStats, BadTimesAndOptionsAreUsageErrors) {
    struct Case {
        QStringList options;
        const char* message;
    };
    // A space instead of "T", a date that does not exist, reversed bounds, --from without --stats,
    // and an empty value are all usage errors with exit code 2.
    const Case cases[] = {
        {{"--stats", "--from", "2026-12-06 15:45:12"},
         "--from: \"2026-12-06 15:45:12\" is not a local date and time such as "
         "2026-12-06T15:45:18."},
        {{"--stats", "--to", "2026-02-30T00:00:00"},
         "--to: \"2026-02-30T00:00:00\" is no date and time."},
        {{"--stats", "--from", "2026-12-06T15:45:14", "--to", "2026-12-06T15:45:12"},
         "--from 2026-12-06T15:45:14 comes after --to 2026-12-06T15:45:12."},
        {{"--from", "2026-12-06T15:45:12"}, "--from and --to need --stats."},
        {{"--stats", "--to", ""}, "Empty value after '--to'."},
    };
    for (const Case& c : cases) {
        const CliRun run = cli(QStringList{"info", path_} + c.options);
        SCOPED_TRACE(c.options.join(' ').toStdString());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        // Each usage error is followed by a hint line pointing to info --help.
        EXPECT_EQ(run.err,
                  QString("quelm-cli info: ") + c.message + "\nTry 'quelm-cli info --help'.\n");
    }
}

TEST_F(CliInfoStats, HelpNamesTheStatisticsOptions) {
    const CliRun help = cli({"info", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // "n - 1" checks that the help states which standard deviation is printed.
    for (const char* option : {"--stats", "--from <T>", "--to <T>", "n - 1"}) {
        EXPECT_TRUE(help.out.contains(option)) << option;
    }
}

} // namespace
} // namespace quelm
