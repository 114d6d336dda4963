// quelm-cli record, end to end on the virtual meter.

#include "core/common/local_time.h"
#include "core/files/data_file.h"
#include "core/files/recording_journal.h"
#include "core/files/save_paths.h"
#include "core/files/text_export.h"

#include "support/journal_watch.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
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

// The line that tells of a file saved: its samples, both files and the start.
QString savedLine(const Recording& recording, const std::filesystem::path& dataPath) {
    const int samples = recording.sampleCount();
    return QString("quelm-cli record: saved %1 to %2 and %3 (started %4)\n")
        .arg(samples == 1 ? QString("1 sample") : QString("%1 samples").arg(samples))
        .arg(q(dataPath), q(exportPathFor(dataPath)),
             QString::fromStdString(formatLocalTime(recording.start.seconds, kDateClockFormat)));
}

TEST(CliRecord, RecordsTheCountAndSavesBothFilesAsSaveDoes) {
    test::TempDir dir;
    QProcess p;
    p.start(QUELM_CLI_PATH,
            {"record", "--simulate", "--rate", "1", "--count", "3", "-o", q(dir.path() / "rec")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();

    const Result<Recording> saved = readDataFile(dir.path() / "rec.RavDat");
    ASSERT_TRUE(saved.ok()) << saved.reason();
    // Not a terminal: one line for the file saved, none for each sample.
    EXPECT_EQ(err, savedLine(saved.value(), dir.path() / "rec.RavDat"));
    EXPECT_EQ(saved->sampleCount(), 3);
    EXPECT_EQ(saved->sampleRate, 1);
    EXPECT_EQ(saved->units.velocityUnitText, "m/s");
    EXPECT_EQ(saved->yAxis.yGain, 10);
    EXPECT_NEAR(saved->samples[2][AirT], 22.0, 2.0);
    const auto exportBytes = encodeTextExport(saved.value());
    EXPECT_EQ(contents(dir.path() / "rec.csv"),
              std::string(exportBytes.begin(), exportBytes.end()));
    EXPECT_TRUE(journalFiles(dir.path()).empty()) << "the saved recording's journal is removed";
}

TEST(CliRecord, ASignalEndsTheRecordingAndWhatWasRecordedIsSaved) {
    test::TempDir dir;
    QProcess p;
    p.start(QUELM_CLI_PATH, {"record", "--simulate", "--rate", "1", "--count", "100", "-o",
                             q(dir.path() / "part.dat")});
    const std::vector<Recording> journaled = test::waitForJournaled(dir.path(), 1, 2, p);
    ASSERT_EQ(journaled.size(), 1u) << p.readAllStandardError().toStdString();
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(5000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1) << "fewer samples than asked for";

    const Result<Recording> saved = readDataFile(dir.path() / "part.dat");
    ASSERT_TRUE(saved.ok()) << saved.reason();
    ASSERT_GE(saved->sampleCount(), journaled[0].sampleCount());
    for (std::size_t k = 0; k < journaled[0].samples.size(); ++k) {
        EXPECT_EQ(exportLine(saved.value(), k), exportLine(journaled[0], k)) << k;
    }
    EXPECT_EQ(err, savedLine(saved.value(), dir.path() / "part.dat"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "part.dat.csv"));
    EXPECT_TRUE(journalFiles(dir.path()).empty()) << "the saved recording's journal is removed";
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
    const Result<Recording> saved = readDataFile(dir.path() / "lost.RavDat");
    ASSERT_TRUE(saved.ok()) << saved.reason();
    EXPECT_GE(saved->sampleCount(), 1);
    EXPECT_TRUE(err.endsWith("quelm-cli record: the meter stopped answering\n" +
                             savedLine(saved.value(), dir.path() / "lost.RavDat")))
        << err.toStdString();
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

// An output that could never be written is refused before the first sample, not after a
// recording of hours.
TEST(CliRecord, AnOutputThatCannotBeWrittenIsRefusedBeforeRecording) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        const char* output; // inside the test's folder
        std::function<void(const fs::path& dir)> prepare;
        const char* reason;
    };
    const Case cases[] = {
        {"a missing folder", "gone/x", [](const fs::path&) {}, "/gone\" does not exist"},
        {"a file as the folder", "file/x",
         [](const fs::path& dir) { std::ofstream(dir / "file") << "x"; },
         "/file\" is not a folder"},
        {"a folder as the name", "x",
         [](const fs::path& dir) { fs::create_directory(dir / "x.RavDat"); }, "it is a folder"},
        {"a folder as the export's name", "x",
         [](const fs::path& dir) { fs::create_directory(dir / "x.csv"); },
         "x.csv\": it is a folder"},
        {"a read-only file", "x.RavDat",
         [](const fs::path& dir) {
             std::ofstream(dir / "x.RavDat") << "older";
             fs::permissions(dir / "x.RavDat", fs::perms::owner_read);
         },
         "the file is read-only"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        c.prepare(dir.path());
        QProcess p;
        p.start(QUELM_CLI_PATH, {"record", "--simulate", "--rate", "1", "--count", "5000", "-o",
                                 q(dir.path() / c.output)});
        // At once: a recording would take 5000 seconds.
        const bool ended = p.waitForFinished(5000);
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        ASSERT_TRUE(ended) << c.what << ": recording";
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 1) << c.what;
        EXPECT_TRUE(err.startsWith("quelm-cli record: Cannot save \"")) << err.toStdString();
        EXPECT_TRUE(err.contains(c.reason)) << c.what << ": " << err.toStdString();
        EXPECT_EQ(err.count('\n'), 1) << c.what << ": nothing else is said";
        EXPECT_TRUE(journalFiles(dir.path()).empty()) << c.what << ": nothing was recorded";
    }
}

// What still fails at the end (the folder or the name taken away while recording) goes to
// the first place that takes it, under the same name, never over a file; FILE was not
// written, so the status is 1.
TEST(CliRecord, AFinalSaveThatFailsGoesElsewhereAndSaysWhere) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const fs::path& out)> takeAway;
        // Where the data file lands, from the test's folder.
        const char* savedAs;
    };
    const Case cases[] = {
        {"the name became a folder",
         [](const fs::path& out) { fs::create_directory(out / "x.RavDat"); }, "out/x (2).RavDat"},
        {"the folder became a file",
         [](const fs::path& out) {
             fs::remove_all(out);
             std::ofstream(out) << "not a folder";
         },
         "state/quelm/x.RavDat"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const fs::path out = dir.path() / "out";
        fs::create_directory(out);
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", q(dir.path()));
        env.insert("XDG_STATE_HOME", q(dir.path() / "state"));
        p.setProcessEnvironment(env);
        p.start(QUELM_CLI_PATH,
                {"record", "--simulate", "--rate", "1", "--count", "3", "-o", q(out / "x")});
        ASSERT_EQ(test::waitForJournaled(out, 1, 1, p).size(), 1u) << c.what;
        c.takeAway(out);
        ASSERT_TRUE(p.waitForFinished(20000)) << c.what;
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 1) << c.what;

        const fs::path savedAs = dir.path() / c.savedAs;
        const Result<Recording> saved = readDataFile(savedAs);
        ASSERT_TRUE(saved.ok()) << c.what << ": " << err.toStdString();
        EXPECT_EQ(saved->sampleCount(), 3) << c.what;
        EXPECT_TRUE(fs::exists(fs::path(savedAs).replace_extension(".csv"))) << c.what;
        EXPECT_TRUE(err.contains("saved 3 samples to " + q(savedAs))) << err.toStdString();
    }
}

TEST(CliRecord, UsageErrorsExitWithTwo) {
    const QStringList rest = {"--rate", "1", "--count", "3", "-o", "/tmp/quelm-never"};
    const QList<QStringList> cases = {
        QStringList{"record"} + rest,
        QStringList{"record", "--simulate", "--port", "1"} + rest,
        {"record", "--simulate", "--rate", "0", "--count", "3", "-o", "x"},
        {"record", "--simulate", "--rate", "1", "--count", "-1", "-o", "x"},
        {"record", "--simulate", "--rate", "1", "--count", "3", "--split", "5001", "-o", "x"},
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
