// quelm-cli export --format csv and json, run as a user runs them: one file or the parts of
// a recording into one output, on standard output or replacing -o, and what is refused.

#include "core/formats/data_file.h"
#include "core/formats/text_export.h"

#include "support/decimal_comma_locale.h"
#include "support/table_export_recordings.h"
#include "support/temp_dir.h"
#include "support/utc_time_zone.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quelm {
namespace {

namespace fs = std::filesystem;

// Holds one finished run of the program: its exit code, its standard output as raw bytes so that
// it can be compared byte for byte with a golden file, and its standard error decoded as UTF-8.
struct CliRun {
    int exitCode;
    QByteArray out;
    QString err;
};

// Starts the program with the given environment and waits up to ten seconds for it to finish. The
// default environment is the test's own, so the UTC time zone set in SetUp reaches the child.
CliRun cli(const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(environment);
    // Standard input is the null device, so a child that reads its input sees end of file at once
    // rather than waiting on the test.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QUELM_CLI_PATH, arguments);
    p.waitForFinished(10000);
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

// Reads a whole file in binary mode. A file that cannot be opened gives an empty string, which is
// why each golden file is asserted to be non-empty before it is compared.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the bytes in binary mode. An existing file is truncated first, so whatever it held before
// does not remain.
void put(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// Turns a path into the QString argument form by decoding path.string() as UTF-8.
QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Before each test, writes four encoded data files into a fresh temporary folder: one Celsius
// recording, the two parts of a Fahrenheit recording, and one recording in other units.
class CliExportFormats : public ::testing::Test {
protected:
    void SetUp() override {
        test::useUtcTimeZone(); // the children inherit it
        // The two Fahrenheit parts are stored as separate files, so the tests can export them
        // together into one output.
        put(celsius_, encodeDataFile(test::celsiusRecording()));
        const std::vector<Recording> parts = test::fahrenheitParts();
        put(part1_, encodeDataFile(parts[0]));
        put(part2_, encodeDataFile(parts[1]));
        put(odd_, encodeDataFile(test::oddUnitRecording()));
    }

    // The paths below are initialized by calling this method, and members are initialized in
    // declaration order. dir_ must therefore stay declared before them.
    fs::path at(const char* name) const { return dir_.path() / name; }

    test::TempDir dir_;
    const fs::path celsius_ = at("celsius.RavDat");
    const fs::path part1_ = at("run-0001.RavDat");
    const fs::path part2_ = at("run-0002.RavDat");
    const fs::path odd_ = at("odd.RavDat");
};

// The data files give, through the file and the command, what the recordings gave the
// encoders: the golden files.
TEST_F(CliExportFormats, StandardOutputAndOutHoldTheGoldenExports) {
    // Each case names the stem of its golden file and lists the data files passed to the program.
    // The csv and json goldens are then found as stem plus "." plus format.
    const struct {
        const char* golden;
        QStringList files;
    } cases[] = {
        {"celsius", {q(celsius_)}},
        {"fahrenheit_parts", {q(part1_), q(part2_)}},
        {"odd_unit", {q(odd_)}},
    };
    const fs::path out = at("out.export");
    for (const auto& c : cases) {
        for (const char* format : {"csv", "json"}) {
            const std::string name = std::string(c.golden) + "." + format;
            const std::string golden = contents(test::kTableExportGoldens + name);
            // contents() gives an empty string for a missing file, so this check stops a missing
            // golden from being compared as an empty export.
            ASSERT_FALSE(golden.empty()) << name;

            // Here the options come before the files. The -o run below puts the files first, so
            // both argument orders are exercised.
            CliRun run = cli(QStringList{"export", "--format", format} + c.files);
            EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err.toStdString();
            EXPECT_TRUE(run.err.isEmpty()) << name << ": " << run.err.toStdString();
            EXPECT_EQ(run.out.toStdString(), golden) << name;

            // An older, longer file at OUT is replaced whole.
            std::ofstream(out, std::ios::binary) << std::string(100000, 'x');
            run = cli(QStringList{"export"} + c.files +
                      QStringList{"--format", format, "-o", q(out)});
            EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err.toStdString();
            // With -o, standard output stays empty: the export goes only to OUT.
            EXPECT_TRUE(run.out.isEmpty()) << name;
            EXPECT_EQ(contents(out), golden) << name;
        }
    }
}

// What a script reads: valid JSON, with null where the meter had no reading, the parts'
// own times, and recordings in other units side by side.
TEST_F(CliExportFormats, JsonReadsBackWithNullsForMissingReadings) {
    CliRun run = cli({"export", "--format", "json", q(celsius_)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonParseError error;
    // The parse error is checked on the next line; object() of a failed parse would be an empty
    // object.
    const QJsonObject celsius = QJsonDocument::fromJson(run.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    // Times are local times without an offset. They match these strings because SetUp put the
    // test, and therefore the child, in UTC.
    EXPECT_EQ(celsius["start"], "2026-12-06T23:59:58");
    EXPECT_EQ(celsius["units"].toObject()["airT"], "degC");
    const QJsonArray samples = celsius["samples"].toArray();
    ASSERT_EQ(samples.size(), 5);
    EXPECT_EQ(samples[0].toObject(), QJsonObject({{"time", "2026-12-06T23:59:58"},
                                                  {"airT", 21.5},
                                                  {"irT", 24.8},
                                                  {"airV", 1.24},
                                                  {"cfm", 12.34},
                                                  {"cmm", 0.5}}));
    EXPECT_EQ(samples[1].toObject()["time"], "2026-12-07T00:00:00");
    EXPECT_TRUE(samples[1].toObject()["airT"].isNull());
    for (const char* key : {"airT", "irT", "airV", "cfm", "cmm"}) {
        // Sample 3 holds NaN or infinities in every channel, and each of them must come out as
        // JSON null.
        EXPECT_TRUE(samples[3].toObject()[key].isNull()) << "NaN and infinities: " << key;
    }

    // Two files in different units are exported as a "recordings" array, in argument order. part1_
    // (ft/min) comes first and celsius_ (m/s) second, each with its own units and values.
    run = cli({"export", "--format", "json", q(part1_), q(celsius_)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray recordings =
        QJsonDocument::fromJson(run.out, &error).object()["recordings"].toArray();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_EQ(recordings.size(), 2);
    EXPECT_EQ(recordings[0].toObject()["units"].toObject()["airV"], "ft/min");
    EXPECT_EQ(recordings[0].toObject()["samples"].toArray()[0].toObject()["airV"], 196.9);
    EXPECT_EQ(recordings[1].toObject()["units"].toObject()["airV"], "m/s");
}

// Nothing is written, neither OUT nor standard output, unless every file is read and the
// CSV's columns hold one unit each.
TEST_F(CliExportFormats, RefusedExportsWriteNothing) {
    // Changing byte 1 of an encoded file makes the reader reject it with "Invalid Format!", as the
    // expected messages below show.
    std::vector<std::uint8_t> wrong = encodeDataFile(test::celsiusRecording());
    wrong[1] = 'v';
    put(at("wrong.RavDat"), wrong);
    // Each case gives the exact standard error expected. When several files are given, the
    // reader's message is followed by a "nothing was written" line; a single unreadable file gets
    // only the reader's message.
    const struct {
        const char* what;
        QStringList arguments;
        QString err;
    } cases[] = {
        {"csv of files in other units",
         {"export", "--format", "csv", q(celsius_), q(part1_), q(part2_)},
         "quelm-cli export: " + q(part1_) + " is in degF and ft/min, " + q(celsius_) +
             " in degC and m/s: one CSV column holds one unit. Export them one at a time, or "
             "together as JSON.\n"},
        {"a file that is not a data file among several",
         {"export", "--format", "json", q(part1_), q(at("wrong.RavDat")), q(part2_)},
         q(at("wrong.RavDat")) + ": Invalid Format!\nquelm-cli export: " + q(at("wrong.RavDat")) +
             " cannot be read; nothing was written.\n"},
        {"a missing file among several",
         {"export", "--format", "csv", q(part1_), q(at("none.RavDat"))},
         "Cannot open " + q(at("none.RavDat")) +
             ": No such file or directory.\nquelm-cli export: " + q(at("none.RavDat")) +
             " cannot be read; nothing was written.\n"},
        {"one file that is not a data file",
         {"export", "--format", "csv", q(at("wrong.RavDat"))},
         q(at("wrong.RavDat")) + ": Invalid Format!\n"},
    };
    // Every case uses the same OUT path, so a file left behind by any refused case would make the
    // exists check fail.
    const fs::path out = at("refused.csv");
    for (const auto& c : cases) {
        CliRun run = cli(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
        EXPECT_TRUE(run.out.isEmpty()) << c.what;

        // The same arguments are run again with -o added. The exit code must still be 1 and OUT
        // must not be created.
        run = cli(c.arguments + QStringList{"-o", q(out)});
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_FALSE(fs::exists(out)) << c.what;
    }
}

// -o naming one of the data files, under any spelling, would replace the recording with
// its export.
TEST_F(CliExportFormats, OutNamingADataFileLeavesItAlone) {
    const std::string before = contents(part2_);
    // The "." component makes this a different spelling of part2_'s path. A plain string
    // comparison would not see that both name the same file.
    const QString sameFile = q(dir_.path() / "." / "run-0002.RavDat");
    for (const char* format : {"txt", "csv", "json"}) {
        QStringList arguments = {"export", "--format", format, q(part2_), "-o", sameFile};
        // The text format takes one file, so part1_ is added only for csv and json. It is inserted
        // at index 3, before part2_.
        if (QString(format) != "txt") {
            arguments.insert(3, q(part1_));
        }
        const CliRun run = cli(arguments);
        // Exit code 2 marks a usage error. The message names the data file as it was spelled in
        // the file list, not as it was spelled after -o.
        EXPECT_EQ(run.exitCode, 2) << format;
        EXPECT_EQ(run.err, "quelm-cli export: -o names the data file '" + q(part2_) +
                               "' itself; choose another OUT.\nTry 'quelm-cli export --help'.\n")
            << format;
        EXPECT_EQ(contents(part2_), before) << format;
    }
}

// A Qt program takes the C library's locale from the environment, and in German printf
// writes "21,5": every export still writes its numbers with a dot, and the text export stays
// what Save writes.
TEST_F(CliExportFormats, NumbersKeepTheirDotInALocaleWithADecimalComma) {
    const test::DecimalCommaLocale locale;
    // The locale can only be tested where it can be built; elsewhere the test is skipped rather
    // than failed.
    if (!locale.available()) {
        GTEST_SKIP() << "localedef cannot make a German locale here";
    }
    // Only the child gets the German locale through its environment; the test itself keeps its own
    // locale.
    const QProcessEnvironment german = locale.environment();
    for (const char* format : {"csv", "json"}) {
        const CliRun run = cli({"export", "--format", format, q(celsius_)}, german);
        EXPECT_EQ(run.exitCode, 0) << format << ": " << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), contents(test::kTableExportGoldens + "celsius." + format))
            << format;
    }
    const std::vector<std::uint8_t> saved = encodeTextExport(test::celsiusRecording());
    // Without --format, export writes the text export. It must equal what encodeTextExport gives
    // for the same recording, with no decimal commas.
    const CliRun run = cli({"export", q(celsius_), "-o", q(at("german.csv"))}, german);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(contents(at("german.csv")), std::string(saved.begin(), saved.end()));
}

} // namespace
} // namespace quelm
