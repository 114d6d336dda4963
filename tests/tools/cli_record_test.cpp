// quelm-cli record, end to end on the virtual meter.

#include "files/data_file.h"
#include "files/text_export.h"

#include "support/temp_dir.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quelm {
namespace {

QString q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Saved {
    DataFileReadResult result;
    std::unique_ptr<LoggerRecord> record = std::make_unique<LoggerRecord>();
};

Saved readSaved(const std::filesystem::path& path) {
    Saved saved;
    saved.result = readDataFile(path, *saved.record);
    return saved;
}

// Lines on standard error that are samples' export lines ("k<TAB>...").
int progressLines(const QString& err) {
    int lines = 0;
    for (const QString& line : err.split('\n')) {
        if (line.contains('\t') && line.section('\t', 0, 0).toInt() == lines + 1) {
            ++lines;
        }
    }
    return lines;
}

TEST(CliRecord, RecordsTheCountAndSavesBothFilesAsSaveDoes) {
    test::TempDir dir;
    QProcess p;
    p.start(QUELM_CLI_PATH,
            {"record", "--simulate", "--rate", "1", "--count", "3", "-o", q(dir.path() / "rec")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(progressLines(err), 3) << err.toStdString();

    const Saved saved = readSaved(dir.path() / "rec.RavDat");
    ASSERT_TRUE(saved.result.ok()) << saved.result.reason();
    EXPECT_EQ(saved.record->sampleCount, 3);
    EXPECT_EQ(saved.record->sampleRate, 1);
    EXPECT_EQ(saved.record->velocityUnitText, "m/s");
    EXPECT_EQ(saved.record->yGain, 10);
    EXPECT_NEAR(saved.record->samples[2][AirT], 22.0, 2.0);
    const auto exportBytes = encodeTextExport(recordingFromRecord(*saved.record));
    EXPECT_EQ(contents(dir.path() / "rec.csv"),
              std::string(exportBytes.begin(), exportBytes.end()));
}

TEST(CliRecord, ASignalEndsTheRecordingAndWhatWasRecordedIsSaved) {
    test::TempDir dir;
    QProcess p;
    p.start(QUELM_CLI_PATH, {"record", "--simulate", "--rate", "1", "--count", "100", "-o",
                             q(dir.path() / "part.dat")});
    p.setReadChannel(QProcess::StandardError);
    QString err;
    while (progressLines(err) < 2 && p.waitForReadyRead(10000)) {
        err += QString::fromUtf8(p.readAllStandardError());
    }
    ASSERT_GE(progressLines(err), 2) << err.toStdString();
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(5000));
    err += QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1) << "fewer samples than asked for";

    const Saved saved = readSaved(dir.path() / "part.dat");
    ASSERT_TRUE(saved.result.ok()) << saved.result.reason();
    EXPECT_EQ(saved.record->sampleCount, progressLines(err));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "part.dat.csv"));
}

TEST(CliRecord, ALostLinkEndsTheRecordingAndSavesIt) {
    test::TempDir dir;
    QProcess simulate;
    simulate.start(QUELM_CLI_PATH, {"simulate", "--seconds", "4"});
    ASSERT_TRUE(simulate.waitForReadyRead(3000));
    const QString device = QString::fromUtf8(simulate.readLine()).trimmed();

    QProcess p;
    p.start(QUELM_CLI_PATH, {"record", "--device", device, "--rate", "1", "--count", "100", "-o",
                             q(dir.path() / "lost")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("the meter stopped answering")) << err.toStdString();
    const Saved saved = readSaved(dir.path() / "lost.RavDat");
    ASSERT_TRUE(saved.result.ok()) << saved.result.reason();
    EXPECT_GE(saved.record->sampleCount, 1);
    EXPECT_EQ(saved.record->sampleCount, progressLines(err));
    simulate.waitForFinished(5000);
}

TEST(CliRecord, NoMeterWritesNothing) {
    test::TempDir dir;
    QProcess p;
    p.start(QUELM_CLI_PATH, {"record", "--device", "/dev/quelm-no-such-tty", "--rate", "1",
                             "--count", "3", "-o", q(dir.path() / "none")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("nothing was recorded")) << err.toStdString();
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CliRecord, UsageErrorsExitWithTwo) {
    const QStringList rest = {"--rate", "1", "--count", "3", "-o", "/tmp/quelm-never"};
    const QList<QStringList> cases = {
        QStringList{"record"} + rest,
        QStringList{"record", "--simulate", "--port", "1"} + rest,
        {"record", "--simulate", "--rate", "0", "--count", "3", "-o", "x"},
        {"record", "--simulate", "--rate", "1", "--count", "5001", "-o", "x"},
        {"record", "--simulate", "--rate", "1", "--count", "many", "-o", "x"},
        {"record", "--simulate", "--rate", "1", "--count", "3"},
        QStringList{"record", "--port", "17"} + rest,
        QStringList{"record", "--simulate", "--bogus"} + rest,
    };
    for (const QStringList& arguments : cases) {
        QProcess p;
        p.start(QUELM_CLI_PATH, arguments);
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_EQ(p.exitCode(), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(p.readAllStandardError().startsWith("quelm-cli record: "))
            << arguments.join(' ').toStdString();
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/quelm-never.RavDat"));
}

} // namespace
} // namespace quelm
