// quelm-cli simulate and monitor, run as a user runs them.

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace quelm {
namespace {

// Holds what one run of quelm-cli left behind. Both runners below overwrite every field, so the
// defaults are never what a test reads.
struct CliRun {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    // One object for each non-empty stdout line. A line that is not a JSON object, such as one cut
    // off when the process was stopped, becomes an empty object, and its "frame" then reads false.
    QList<QJsonObject> lines;
    QString stderrText;
};

// How long a test waits for what takes a few seconds; only a fault takes that long.
constexpr int kPatienceMs = 30000;

// Runs `quelm-cli monitor ...` until it printed `frames` lines, then stops it as a user
// does, with SIGTERM: what it printed by then is judged, not how much fits in some time.
CliRun monitorUntil(int frames, const QStringList& arguments,
                    const QString& workingFolder = QString()) {
    QProcess p;
    // An empty folder, the default, leaves the child in the test's own current directory.
    p.setWorkingDirectory(workingFolder);
    p.start(QUELM_CLI_PATH, arguments);
    CliRun run;
    QByteArray printed;
    constexpr int kPollMs = 100;
    // Counting '\n' counts only whole lines, so a half-printed frame does not end the wait.
    // `waited` adds 100 for each poll even when data came sooner, so the limit is 300 polls rather
    // than exactly 30 s.
    for (int waited = 0; printed.count('\n') < frames && waited < kPatienceMs; waited += kPollMs) {
        // A poll can time out while the child still runs, and the loop then keeps waiting. Only a
        // child that ended by itself, as on a usage error, ends the loop early, since nothing more
        // can come.
        if (!p.waitForReadyRead(kPollMs) && p.state() == QProcess::NotRunning) {
            break;
        }
        printed += p.readAllStandardOutput();
    }
    // On Unix terminate() sends SIGTERM, so the exit code and status the tests check are those of
    // the program's own signal handling, not of a kill.
    p.terminate();
    p.waitForFinished(kPatienceMs);
    // Reading again after the exit collects whatever came between the last poll and the end, so
    // `lines` can hold more than `frames`.
    printed += p.readAllStandardOutput();
    run.exitCode = p.exitCode();
    run.status = p.exitStatus();
    run.stderrText = QString::fromUtf8(p.readAllStandardError());
    // The empty piece after the final newline is skipped by the isEmpty check.
    for (const QByteArray& line : printed.split('\n')) {
        if (!line.isEmpty()) {
            run.lines.push_back(QJsonDocument::fromJson(line).object());
        }
    }
    return run;
}

// Reads stdout and stderr only after the wait, so it suits commands that end on their own: usage
// errors, refusals, or runs bounded by --seconds.
CliRun runCli(const QStringList& arguments, int timeoutMs = 15000,
              const QString& workingFolder = QString()) {
    QProcess p;
    p.setWorkingDirectory(workingFolder);
    p.start(QUELM_CLI_PATH, arguments);
    p.waitForFinished(timeoutMs);
    // The braces follow the field order of CliRun: exit code, status, lines (filled below), then
    // stderr.
    CliRun run{p.exitCode(), p.exitStatus(), {}, QString::fromUtf8(p.readAllStandardError())};
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty()) {
            run.lines.push_back(QJsonDocument::fromJson(line).object());
        }
    }
    return run;
}

// With --simulate, monitor needs no device of its own. Every frame must read m/s, and its air
// temperature must fall between 20 and 24.
TEST(CliLink, MonitorTalksToAVirtualMeterOfItsOwn) {
    const CliRun run = monitorUntil(2, {"monitor", "--simulate"});
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText.toStdString();
    ASSERT_GE(run.lines.size(), 2);
    for (const QJsonObject& line : run.lines) {
        EXPECT_TRUE(line["frame"].toBool());
        EXPECT_EQ(line["velocityUnitText"].toString(), "m/s");
        EXPECT_NEAR(line["airT"].toDouble(), 22.0, 2.0);
    }
}

TEST(CliLink, SimulatePrintsItsDeviceFirstAndMonitorReadsIt) {
    QProcess simulate;
    // Starts the simulator on its own, with no monitor attached, so the device it makes can be
    // read by a separate monitor process.
    simulate.start(QUELM_CLI_PATH, {"simulate", "--period", "500"});
    ASSERT_TRUE(simulate.waitForReadyRead(kPatienceMs));
    // The first stdout line is the device path. trimmed() drops its newline before the path is
    // used.
    const QString device = QString::fromUtf8(simulate.readLine()).trimmed();
    EXPECT_TRUE(QFileInfo(device).exists()) << device.toStdString();

    // monitorUntil is called only after the device exists, so monitor never starts against a
    // missing path.
    const CliRun monitor = monitorUntil(3, {"monitor", "--device", device});
    EXPECT_EQ(monitor.exitCode, 0) << monitor.stderrText.toStdString();
    ASSERT_GE(monitor.lines.size(), 3);
    for (const QJsonObject& line : monitor.lines) {
        EXPECT_TRUE(line["frame"].toBool());
    }

    simulate.terminate();
    ASSERT_TRUE(simulate.waitForFinished(kPatienceMs));
    EXPECT_EQ(simulate.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(simulate.exitCode(), 0);
    // Checked after a normal exit: the device must have been removed by the simulator itself.
    EXPECT_FALSE(QFileInfo::exists(device)) << "the device goes with the simulator";
}

TEST(CliLink, SimulateEndsAfterItsSecondsAndTakesItsDevice) {
    QProcess simulate;
    // With --seconds the simulator stops itself. The test only waits, and never signals it.
    simulate.start(QUELM_CLI_PATH, {"simulate", "--seconds", "1"});
    ASSERT_TRUE(simulate.waitForReadyRead(kPatienceMs));
    const QString device = QString::fromUtf8(simulate.readLine()).trimmed();
    ASSERT_TRUE(simulate.waitForFinished(kPatienceMs));
    EXPECT_EQ(simulate.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(simulate.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(device)) << device.toStdString();
}

// A device path relative to the working folder is that file, as for any other path: not
// one in /dev, as the serial port takes a bare name.
TEST(CliLink, MonitorFindsADeviceByARelativePath) {
    QProcess simulate;
    simulate.start(QUELM_CLI_PATH, {"simulate", "--period", "500"});
    ASSERT_TRUE(simulate.waitForReadyRead(kPatienceMs));
    const QFileInfo device(QString::fromUtf8(simulate.readLine()).trimmed());
    ASSERT_TRUE(device.exists()) << device.filePath().toStdString();
    // For a device D/F, `folder` is the bare name of D. The two cases then reach the same file as
    // "D/F" from D's parent and as "F" from D itself.
    const QString folder = device.absoluteDir().dirName();
    const std::pair<QString, QString> relative[] = {
        {folder + "/" + device.fileName(), device.absoluteDir().absolutePath() + "/.."},
        {device.fileName(), device.absolutePath()},
    };
    for (const auto& [path, workingFolder] : relative) {
        // One frame is enough to show the relative path reached the simulator's device.
        const CliRun monitor = monitorUntil(1, {"monitor", "--device", path}, workingFolder);
        // "No serial device" in stderr would mean the path was looked for somewhere other than the
        // working folder.
        EXPECT_FALSE(monitor.stderrText.contains("No serial device"))
            << path.toStdString() << ": " << monitor.stderrText.toStdString();
        ASSERT_FALSE(monitor.lines.isEmpty()) << path.toStdString();
        EXPECT_TRUE(monitor.lines.constFirst()["frame"].toBool()) << path.toStdString();
    }
    simulate.terminate();
    ASSERT_TRUE(simulate.waitForFinished(kPatienceMs));
}

TEST(CliLink, SimulateStopsCleanlyOnSigterm) {
    QProcess simulate;
    simulate.start(QUELM_CLI_PATH, {"simulate"});
    // Waiting for the first output means the signal arrives after startup, not while the simulator
    // is still setting up.
    ASSERT_TRUE(simulate.waitForReadyRead(kPatienceMs));
    simulate.terminate();
    ASSERT_TRUE(simulate.waitForFinished(kPatienceMs));
    EXPECT_EQ(simulate.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(simulate.exitCode(), 0);
}

TEST(CliLink, MonitorReportsAMissingDeviceAndGoesOffline) {
    // The device never exists, so monitor keeps retrying until --seconds ends, and then exits 0.
    const CliRun run =
        runCli({"monitor", "--device", "/dev/quelm-no-such-tty", "--seconds", "3.5"});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1);
    // The only stdout line is the offline event. A retry prints no further lines.
    EXPECT_EQ(run.lines[0], QJsonObject({{"event", "offline"}}));
    EXPECT_EQ(run.stderrText.count("No serial device /dev/quelm-no-such-tty"), 1)
        << "the reason is told once, not at every retry";
}

TEST(CliLink, BadArgumentsAreUsageErrors) {
    // Every entry breaks the argument rules in one way, and each must give exit 2, a message, and
    // no stdout line.
    const QList<QStringList> bad = {
        {"monitor"},
        {"monitor", "--simulate", "--device", "/dev/ttyS0"},
        {"monitor", "--port", "17"},
        {"monitor", "--port", "0"},
        {"monitor", "--port", "x"},
        {"monitor", "--simulate", "--seconds", "0"},
        {"monitor", "--simulate", "--seconds", "soon"},
        {"monitor", "--simulate", "extra"},
        {"simulate", "--period", "0"},
        {"simulate", "--seconds", "-1"},
        {"simulate", "--fault", "meltdown"},
    };
    for (const QStringList& arguments : bad) {
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.stderrText.isEmpty()) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.lines.isEmpty()) << arguments.join(' ').toStdString();
    }
    // "bad-trailer" is one of the faults the simulator accepts; its presence shows the refusal
    // lists them.
    EXPECT_TRUE(runCli({"simulate", "--fault", "meltdown"}).stderrText.contains("bad-trailer"))
        << "the error lists the faults there are";
}

TEST(CliLink, TraceThatCannotBeWrittenIsAnError) {
    // The arguments are valid and only the trace file cannot be opened. The run therefore fails
    // with 1, not the usage status 2, and names the path.
    const CliRun run = runCli({"monitor", "--simulate", "--trace", "/nonexistent-dir/trace.txt"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.stderrText.contains("/nonexistent-dir/trace.txt"));
}

} // namespace
} // namespace quelm
