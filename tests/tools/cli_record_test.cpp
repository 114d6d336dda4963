// quelm-cli record, end to end on the virtual meter.

#include "core/common/local_time.h"
#include "core/formats/data_file.h"
#include "core/formats/recording_journal.h"
#include "core/formats/save_paths.h"
#include "core/formats/text_export.h"

#include "support/journal_watch.h"
#include "support/raw_pty.h"
#include "support/temp_dir.h"
#include "virtual_meter/pty_meter_server.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace quelm {
namespace {

QString q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// A missing file opens as a failed stream, so the range is empty and the result is an empty
// string.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The line that tells of a file saved: its samples, both files and the start.
QString savedLine(const Recording& recording, const std::filesystem::path& dataPath) {
    // The text must match the program's stderr byte for byte, trailing newline included. For
    // example, 1 gives "1 sample" and 3 gives "3 samples". The start is shown in local time.
    const int samples = recording.sampleCount();
    // The first arg() fills %1 only. The three-argument arg() then fills %2, %3 and %4 in order.
    return QString("quelm-cli record: saved %1 to %2 and %3 (started %4)\n")
        .arg(samples == 1 ? QString("1 sample") : QString("%1 samples").arg(samples))
        .arg(q(dataPath), q(exportPathFor(dataPath)),
             QString::fromStdString(formatLocalTime(recording.start.seconds, kDateClockFormat)));
}

// "-o rec" has no extension, so the data file becomes rec.RavDat and its export rec.csv. The
// export must equal what encodeTextExport makes of the file as read back.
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
    // --count 100 at rate 1 would take about 100 s. The signal cuts the run short long before
    // that.
    p.start(QUELM_CLI_PATH, {"record", "--simulate", "--rate", "1", "--count", "100", "-o",
                             q(dir.path() / "part.dat")});
    // The signal is sent only once a journaled recording is seen, so samples exist when the run is
    // stopped.
    const std::vector<Recording> journaled = test::waitForJournaled(dir.path(), 1, 2, p);
    ASSERT_EQ(journaled.size(), 1u) << p.readAllStandardError().toStdString();
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(5000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    // A normal exit, yet status 1, because the count asked for was not reached.
    EXPECT_EQ(p.exitCode(), 1) << "fewer samples than asked for";

    const Result<Recording> saved = readDataFile(dir.path() / "part.dat");
    ASSERT_TRUE(saved.ok()) << saved.reason();
    // The saved file may hold samples that came after the journal was read. At least the journaled
    // ones must be there, which also keeps k in range below.
    ASSERT_GE(saved->sampleCount(), journaled[0].sampleCount());
    for (std::size_t k = 0; k < journaled[0].samples.size(); ++k) {
        EXPECT_EQ(exportLine(saved.value(), k), exportLine(journaled[0], k)) << k;
    }
    EXPECT_EQ(err, savedLine(saved.value(), dir.path() / "part.dat"));
    // An output that already has an extension keeps it, and the export name appends .csv to the
    // whole name.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "part.dat.csv"));
    EXPECT_TRUE(journalFiles(dir.path()).empty()) << "the saved recording's journal is removed";
}

TEST(CliRecord, ALostLinkEndsTheRecordingAndSavesIt) {
    test::TempDir dir;
    QProcess simulate;
    // The simulator lives only 4 s while record asks for 100 samples, so the link is lost
    // mid-recording.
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
    // The lost-link message must come directly before the saved line, and both must end stderr.
    EXPECT_TRUE(err.endsWith("quelm-cli record: the meter stopped answering\n" +
                             savedLine(saved.value(), dir.path() / "lost.RavDat")))
        << err.toStdString();
    // Lets the simulator finish before its QProcess goes out of scope.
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
    // Not even a journal is left in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// An output that could never be written is refused before the first sample, not after a
// recording of hours.
TEST(CliRecord, AnOutputThatCannotBeWrittenIsRefusedBeforeRecording) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        const char* output; // inside the test's folder
        // Sets up, inside a fresh folder, the obstacle that makes the output unwritable.
        std::function<void(const fs::path& dir)> prepare;
        const char* reason;
    };
    // Each case pairs an obstacle with a part of the refusal message that names it.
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
             // With owner_read only, the file exists but cannot be written by its owner.
             fs::permissions(dir / "x.RavDat", fs::perms::owner_read);
         },
         "the file is read-only"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        // Each case gets its own folder, so one obstacle cannot affect another case.
        c.prepare(dir.path());
        QProcess p;
        p.start(QUELM_CLI_PATH, {"record", "--simulate", "--rate", "1", "--count", "5000", "-o",
                                 q(dir.path() / c.output)});
        // At once: a recording would take 5000 seconds.
        const bool ended = p.waitForFinished(5000);
        // A run that failed to refuse is killed, so the next case does not run beside it.
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        ASSERT_TRUE(ended) << c.what << ": recording";
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 1) << c.what;
        EXPECT_TRUE(err.startsWith("quelm-cli record: Cannot save \"")) << err.toStdString();
        EXPECT_TRUE(err.contains(c.reason)) << c.what << ": " << err.toStdString();
        // Exactly one line means the refusal is all that stderr says.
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
        // Runs while the recording is under way, removing or blocking the place where the file was
        // meant to go.
        std::function<void(const fs::path& out)> takeAway;
        // Where the data file lands, from the test's folder.
        const char* savedAs;
    };
    // A name that became a folder moves on to the next free name in the same folder. A folder that
    // became a file sends the save to quelm under XDG_STATE_HOME.
    const Case cases[] = {
        {"the name became a folder",
         [](const fs::path& out) { fs::create_directory(out / "x.RavDat"); }, "out/x (2).RavDat"},
        {"the folder became a file",
         [](const fs::path& out) {
             // Removes the folder, journal and all, then puts a plain file at its path.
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
        // HOME and XDG_STATE_HOME point into the temporary folder, so the fallback location lands
        // where the test can read it and clean it up.
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", q(dir.path()));
        env.insert("XDG_STATE_HOME", q(dir.path() / "state"));
        p.setProcessEnvironment(env);
        p.start(QUELM_CLI_PATH,
                {"record", "--simulate", "--rate", "1", "--count", "3", "-o", q(out / "x")});
        // The obstacle is made only after the first journaled sample, while 3 samples at rate 1
        // are still being recorded.
        ASSERT_EQ(test::waitForJournaled(out, 1, 1, p).size(), 1u) << c.what;
        c.takeAway(out);
        ASSERT_TRUE(p.waitForFinished(20000)) << c.what;
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 1) << c.what;

        const fs::path savedAs = dir.path() / c.savedAs;
        const Result<Recording> saved = readDataFile(savedAs);
        ASSERT_TRUE(saved.ok()) << c.what << ": " << err.toStdString();
        EXPECT_EQ(saved->sampleCount(), 3) << c.what;
        // replace_extension works on a copy, so this checks the export beside the fallback file.
        EXPECT_TRUE(fs::exists(fs::path(savedAs).replace_extension(".csv"))) << c.what;
        EXPECT_TRUE(err.contains("saved 3 samples to " + q(savedAs))) << err.toStdString();
    }
}

// The lines a terminal was shown, one for every time the line was drawn, in order.
QStringList drawnLines(const std::string& terminal) {
    // A redrawn line starts again after '\r', so both '\r' and '\n' end a piece. The
    // erase-to-end-of-line sequence is removed and empty pieces are dropped. For example,
    // "a\r\033[Kb\n" gives "a" and "b".
    QStringList lines;
    for (QString line : QString::fromStdString(terminal).split(QRegularExpression("[\r\n]"))) {
        line.remove("\033[K");
        if (!line.isEmpty()) {
            lines << line;
        }
    }
    return lines;
}

// Each sample's values as the terminal shows them: the export's cells with their units.
QString shownValues(const Recording& recording, std::size_t k) {
    // Cell 0 is left out. Cells 1 to 5 are shown, with CFM and CMM after the last two. This
    // assumes the export line has six or more cells.
    const QStringList cells = QString::fromStdString(exportLine(recording, k)).split('\t');
    return QString("%1 %2 %3 %4CFM %5CMM").arg(cells[1], cells[2], cells[3], cells[4], cells[5]);
}

// The terminal's line counts its samples in words: the last number says whether "sample"
// takes an s, whether it is the samples so far (until stopped) or the samples asked for.
TEST(CliRecord, TheTerminalsLineSaysSampleForOne) {
    test::TempDir dir;
    // --count 0 records until stopped. It then writes numbered files and its line shows no total
    // to count against.
    const struct {
        const char* count;
        QString firstLine; // how the line for the first sample starts
    } cases[] = {
        {"1", "one.RavDat: 1 of 1 sample, 0:00:00; "},
        {"2", "one.RavDat: 1 of 2 samples, 0:00:00; "},
        {"0", "one-0001.RavDat: 1 sample, 0:00:00; "},
    };
    for (const auto& c : cases) {
        // stderr goes to a pseudo-terminal so that the program draws its progress line, as it does
        // for a user.
        test::RawPty terminal;
        ASSERT_TRUE(terminal.ok());
        terminal.setColumns(200);
        QProcess p;
        p.setStandardErrorFile(QString::fromStdString(terminal.path()));
        p.start(QUELM_CLI_PATH, {"record", "--simulate", "--rate", "1", "--count", c.count, "-o",
                                 q(dir.path() / "one.RavDat")});
        std::string shown;
        // At most 200 rounds of 100 ms. The pseudo-terminal is read each round as the line is
        // drawn.
        for (int wait = 0; wait < 200 && p.state() != QProcess::NotRunning; ++wait) {
            shown += terminal.readWaiting();
            // Only the until-stopped case is signalled. The others end when their count is
            // reached.
            if (std::string(c.count) == "0" && QString::fromStdString(shown).contains("1 sample")) {
                p.terminate(); // until stopped: stopped once the first sample is shown
            }
            p.waitForFinished(100);
        }
        shown += terminal.readWaiting();
        const QStringList lines = drawnLines(shown);
        ASSERT_FALSE(lines.isEmpty()) << c.count;
        EXPECT_TRUE(lines.constFirst().startsWith(c.firstLine))
            << c.count << ": " << lines.constFirst().toStdString();
        // Removes every name a case could produce, so the next case finds the same names free.
        for (const char* name : {"one.RavDat", "one.csv", "one-0001.RavDat", "one-0001.csv"}) {
            std::filesystem::remove(dir.path() / name);
        }
    }
}

// Five samples in files of two: three files of 2, 2 and 1, each a whole data file with its
// export, starting where the one before left off; the terminal's line showed every
// sample once, in order, and each is where it belongs.
TEST(CliRecordSplit, GoesOnOverNumberedFilesWithEverySampleOnceInOrder) {
    test::TempDir dir;
    test::RawPty terminal;
    ASSERT_TRUE(terminal.ok());
    terminal.setColumns(200);
    QProcess p;
    p.setStandardErrorFile(QString::fromStdString(terminal.path()));
    p.start(QUELM_CLI_PATH, {"record", "--simulate", "--rate", "1", "--count", "5", "--split", "2",
                             "-o", q(dir.path() / "hall.RavDat")});
    ASSERT_TRUE(p.waitForFinished(20000));
    // Read only after the exit, so the terminal holds every draw and every saved line.
    const std::string shown = terminal.readWaiting();
    EXPECT_EQ(p.exitCode(), 0) << shown;

    std::vector<Recording> files;
    for (const char* name : {"hall-0001.RavDat", "hall-0002.RavDat", "hall-0003.RavDat"}) {
        const Result<Recording> saved = readDataFile(dir.path() / name);
        ASSERT_TRUE(saved.ok()) << name << ": " << saved.reason();
        const auto exportBytes = encodeTextExport(saved.value());
        EXPECT_EQ(contents(exportPathFor(dir.path() / name)),
                  std::string(exportBytes.begin(), exportBytes.end()))
            << name;
        files.push_back(saved.value());
    }
    EXPECT_EQ(files[0].sampleCount(), 2);
    EXPECT_EQ(files[1].sampleCount(), 2);
    EXPECT_EQ(files[2].sampleCount(), 1);
    // At rate 1, two samples span 2 s, so each file starts 2 s after the one before.
    EXPECT_EQ(files[1].start.seconds, files[0].start.seconds + 2);
    EXPECT_EQ(files[2].start.seconds, files[1].start.seconds + 2);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "hall-0004.RavDat"));
    EXPECT_TRUE(journalFiles(dir.path()).empty()) << "each saved file's journal is removed";

    // Captures the file name, the sample number k, the elapsed time and the values shown.
    const QRegularExpression sampleLine(
        "^(hall-000\\d\\.RavDat): (\\d+) of 5 samples, (\\d+:\\d\\d:\\d\\d); (.*)$");
    int lastShown = 0;
    for (const QString& line : drawnLines(shown)) {
        const QRegularExpressionMatch match = sampleLine.match(line);
        if (!match.hasMatch()) {
            // Every line that is not a sample line must be a saved line.
            EXPECT_TRUE(line.startsWith("quelm-cli record: saved ")) << line.toStdString();
            continue;
        }
        const int k = match.captured(2).toInt();
        // Drawn again below a line of its own, the same sample shows once more.
        ASSERT_TRUE(k == lastShown + 1 || k == lastShown) << line.toStdString();
        lastShown = k;
        // For example, k = 5 gives file index (5-1)/2 = 2, that is hall-0003, at position (5-1)%2
        // = 0 within it. Its time is 0:00:04.
        const auto file = static_cast<std::size_t>((k - 1) / 2);
        const auto inFile = static_cast<std::size_t>((k - 1) % 2);
        EXPECT_EQ(match.captured(1).toStdString(),
                  QString("hall-%1.RavDat").arg(file + 1, 4, 10, QChar('0')).toStdString());
        EXPECT_EQ(match.captured(3).toStdString(),
                  QString("0:00:%1").arg(k - 1, 2, 10, QChar('0')).toStdString());
        EXPECT_EQ(match.captured(4).toStdString(), shownValues(files[file], inFile).toStdString())
            << "sample " << k;
    }
    // Reaching 5 means the last sample was drawn. With the step rule above, none was skipped.
    EXPECT_EQ(lastShown, 5) << shown;
    for (std::size_t file = 0; file < files.size(); ++file) {
        const auto name = QString("hall-%1.RavDat").arg(file + 1, 4, 10, QChar('0'));
        EXPECT_TRUE(QString::fromStdString(shown).contains(
            savedLine(files[file], dir.path() / name.toStdString())))
            << name.toStdString();
    }
}

// Recording until stopped goes on over numbered files by itself. The meter going away
// saves the file and the recording waits; once the meter is back it goes on in the next
// file, whose start shows the gap.
TEST(CliRecordSplit, ALostMeterSavesTheFileAndTheRecordingGoesOnWhenItIsBack) {
    test::TempDir dir;
    // The meter runs inside the test, so it can be made to vanish and come back on demand.
    vmeter::PtyMeterServer meter;
    ASSERT_TRUE(meter.start().ok());
    QProcess p;
    // Makes waitForReadyRead wait on stderr, where the record messages arrive.
    p.setReadChannel(QProcess::StandardError);
    p.start(QUELM_CLI_PATH, {"record", "--device", QString::fromStdString(meter.devicePath()),
                             "--rate", "1", "--count", "0", "-o", q(dir.path() / "hall")});
    QString err;
    // Gathers stderr until the text appears. It gives up once 15 s pass with no new output.
    const auto waitToBeTold = [&](const QString& text) {
        while (!err.contains(text) && p.waitForReadyRead(15000)) {
            err += QString::fromUtf8(p.readAllStandardError());
        }
        return err.contains(text);
    };
    ASSERT_EQ(test::waitForJournaled(dir.path(), 1, 2, p).size(), 1u);

    // The meter stops answering while recording runs with --count 0, that is, until stopped.
    meter.inject(vmeter::Fault::Vanish);
    ASSERT_TRUE(waitToBeTold("quelm-cli record: the meter stopped answering; waiting for it to "
                             "come back\n"))
        << err.toStdString();
    const std::filesystem::path first = dir.path() / "hall-0001.RavDat";
    // Saved beside the recording, which goes on meanwhile.
    ASSERT_TRUE(waitToBeTold(" to " + q(first) + " and ")) << err.toStdString();
    const Result<Recording> before = readDataFile(first);
    ASSERT_TRUE(before.ok()) << before.reason();
    EXPECT_GE(before->sampleCount(), 2);
    EXPECT_TRUE(err.contains(savedLine(before.value(), first))) << err.toStdString();
    EXPECT_TRUE(journalFiles(dir.path()).empty()) << "the saved file's journal is removed";

    // Once the meter answers again, recording goes on into the next numbered file.
    meter.lift(vmeter::Fault::Vanish);
    const std::filesystem::path second = dir.path() / "hall-0002.RavDat";
    ASSERT_TRUE(
        waitToBeTold("quelm-cli record: the meter is back; recording into " + q(second) + "\n"))
        << err.toStdString();
    // Waits for a sample in the second file's journal before stopping, so that file is not empty.
    ASSERT_EQ(test::waitForJournaled(dir.path(), 1, 1, p).size(), 1u);
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(5000));
    err += QString::fromUtf8(p.readAllStandardError());
    // Status 0 because a run until stopped ends by a signal as intended.
    EXPECT_EQ(p.exitCode(), 0) << "stopped as asked, every file saved: " << err.toStdString();

    const Result<Recording> after = readDataFile(second);
    ASSERT_TRUE(after.ok()) << after.reason();
    EXPECT_GE(after->sampleCount(), 1);
    EXPECT_TRUE(err.endsWith(savedLine(after.value(), second))) << err.toStdString();
    // At rate 1, a file with no gap would start exactly before.start + count. For example, start
    // 100 with 3 samples gives 103, so the wait must push the start past that.
    EXPECT_GT(after->start.seconds, before->start.seconds + before->sampleCount())
        << "the gap shows in the start";
    // An unchanged count shows the first file was not saved again.
    EXPECT_EQ(readDataFile(first)->sampleCount(), before->sampleCount()) << "saved once";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "hall-0003.RavDat"));
    EXPECT_TRUE(journalFiles(dir.path()).empty());
}

// --duration counts its time in samples at the rate; numbered files go on after those an
// earlier recording of the same name left, which stay as they were; --quiet says nothing
// when nothing goes wrong.
TEST(CliRecordSplit, ADurationIsCountedInSamplesAndEarlierFilesAreKept) {
    test::TempDir dir;
    // These older files take numbers 1 and 2. A lone export is enough to take its number.
    std::ofstream(dir.path() / "d-0001.RavDat") << "older";
    std::ofstream(dir.path() / "d-0002.csv") << "older export";
    QProcess p;
    // 3 s at rate 1 is 3 samples. In files of two that makes d-0003 with 2 samples and d-0004 with
    // 1.
    p.start(QUELM_CLI_PATH, {"record", "--simulate", "--rate", "1", "--duration", "3s", "--split",
                             "2", "--quiet", "-o", q(dir.path() / "d")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(err, "") << "--quiet: nothing went wrong";
    EXPECT_EQ(readDataFile(dir.path() / "d-0003.RavDat")->sampleCount(), 2) << err.toStdString();
    // The `->` here assumes the read succeeded.
    EXPECT_EQ(readDataFile(dir.path() / "d-0004.RavDat")->sampleCount(), 1) << err.toStdString();
    EXPECT_EQ(contents(dir.path() / "d-0001.RavDat"), "older");
    EXPECT_EQ(contents(dir.path() / "d-0002.csv"), "older export");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "d-0005.RavDat"));
}

// A numbered file that cannot be saved where it was meant to go is saved elsewhere, and
// the recording goes on into the next file (without a journal while its folder is gone).
TEST(CliRecordSplit, AFileThatCannotBeSavedGoesElsewhereAndTheRecordingGoesOn) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const fs::path out = dir.path() / "out";
    fs::create_directory(out);
    QProcess p;
    // The fallback location is redirected into the temporary folder, as in the final-save case.
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", q(dir.path()));
    env.insert("XDG_STATE_HOME", q(dir.path() / "state"));
    p.setProcessEnvironment(env);
    p.start(QUELM_CLI_PATH, {"record", "--simulate", "--rate", "1", "--count", "3", "--split", "2",
                             "-o", q(out / "x")});
    ASSERT_EQ(test::waitForJournaled(out, 1, 1, p).size(), 1u);
    // The folder is replaced by a file after the first journaled sample, while the first of the
    // two files is still recording.
    fs::remove_all(out);
    std::ofstream(out) << "not a folder";
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Status 1 because no file reached FILE's folder.
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();

    const fs::path first = dir.path() / "state/quelm/x-0001.RavDat";
    const fs::path second = dir.path() / "state/quelm/x-0002.RavDat";
    const Result<Recording> firstSaved = readDataFile(first);
    const Result<Recording> secondSaved = readDataFile(second);
    ASSERT_TRUE(firstSaved.ok() && secondSaved.ok()) << err.toStdString();
    EXPECT_EQ(firstSaved->sampleCount(), 2);
    EXPECT_EQ(secondSaved->sampleCount(), 1);
    // The second file starts 2 s after the first, so no sample was lost between them.
    EXPECT_EQ(secondSaved->start.seconds, firstSaved->start.seconds + 2);
    EXPECT_TRUE(err.contains("saved 2 samples to " + q(first))) << err.toStdString();
    // Each file's failure in FILE's folder is said once.
    EXPECT_EQ(err.count("Could not save in " + QString("\"") + q(out) + "\""), 2)
        << err.toStdString();
    EXPECT_TRUE(err.contains("saved 1 sample to " + q(second))) << err.toStdString();
    // The journal of the second file could not start beside FILE: it went where the files did.
    EXPECT_TRUE(err.contains("The recording journal goes on in " + QString("\"") +
                             q(dir.path() / "state/quelm/quelm-recording-")))
        << err.toStdString();
    EXPECT_FALSE(err.contains("Recording goes on without it.")) << err.toStdString();
}

TEST(CliRecord, UsageErrorsExitWithTwo) {
    // A valid remainder, so each case fails only on what comes before it.
    const QStringList rest = {"--rate", "1", "--count", "3", "-o", "/tmp/quelm-never"};
    // The cases cover: no meter source, --port with --simulate, a zero rate, a negative count, a
    // split of 5001, a count that is not a number, no -o, --port 17, and an unknown option.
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
    // No case may have created the data file under the output name given in `rest`.
    EXPECT_FALSE(std::filesystem::exists("/tmp/quelm-never.RavDat"));
}

} // namespace
} // namespace quelm
