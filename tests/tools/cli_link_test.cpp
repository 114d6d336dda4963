// quelm-cli simulate and monitor, run as a user runs them.

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace quelm {
namespace {

struct CliRun {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QList<QJsonObject> lines;
    QString stderrText;
};

CliRun runCli(const QStringList& arguments, int timeoutMs = 15000,
              const QString& workingFolder = QString()) {
    QProcess p;
    p.setWorkingDirectory(workingFolder);
    p.start(QUELM_CLI_PATH, arguments);
    p.waitForFinished(timeoutMs);
    CliRun run{p.exitCode(), p.exitStatus(), {}, QString::fromUtf8(p.readAllStandardError())};
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty()) {
            run.lines.push_back(QJsonDocument::fromJson(line).object());
        }
    }
    return run;
}

TEST(CliLink, MonitorTalksToAVirtualMeterOfItsOwn) {
    const CliRun run = runCli({"monitor", "--simulate", "--seconds", "3.5"});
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
    simulate.start(QUELM_CLI_PATH, {"simulate", "--period", "500", "--seconds", "6"});
    ASSERT_TRUE(simulate.waitForReadyRead(3000));
    const QString device = QString::fromUtf8(simulate.readLine()).trimmed();
    EXPECT_TRUE(QFileInfo(device).exists()) << device.toStdString();

    const CliRun monitor = runCli({"monitor", "--device", device, "--seconds", "2.5"});
    EXPECT_EQ(monitor.exitCode, 0) << monitor.stderrText.toStdString();
    EXPECT_GE(monitor.lines.size(), 3) << "one frame every 500 ms";

    ASSERT_TRUE(simulate.waitForFinished(8000));
    EXPECT_EQ(simulate.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(simulate.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(device)) << "the device goes with the simulator";
}

// A device path relative to the working folder is that file, as for any other path: not
// one in /dev, as the serial port takes a bare name.
TEST(CliLink, MonitorFindsADeviceByARelativePath) {
    QProcess simulate;
    simulate.start(QUELM_CLI_PATH, {"simulate", "--period", "500", "--seconds", "8"});
    ASSERT_TRUE(simulate.waitForReadyRead(3000));
    const QFileInfo device(QString::fromUtf8(simulate.readLine()).trimmed());
    ASSERT_TRUE(device.exists()) << device.filePath().toStdString();
    const QString folder = device.absoluteDir().dirName();
    const std::pair<QString, QString> relative[] = {
        {folder + "/" + device.fileName(), device.absoluteDir().absolutePath() + "/.."},
        {device.fileName(), device.absolutePath()},
    };
    for (const auto& [path, workingFolder] : relative) {
        const CliRun monitor =
            runCli({"monitor", "--device", path, "--seconds", "1.5"}, 15000, workingFolder);
        EXPECT_EQ(monitor.exitCode, 0) << monitor.stderrText.toStdString();
        EXPECT_FALSE(monitor.stderrText.contains("No serial device"))
            << path.toStdString() << ": " << monitor.stderrText.toStdString();
        ASSERT_FALSE(monitor.lines.isEmpty()) << path.toStdString();
        EXPECT_TRUE(monitor.lines.constFirst()["frame"].toBool()) << path.toStdString();
    }
    simulate.terminate();
    ASSERT_TRUE(simulate.waitForFinished(8000));
}

TEST(CliLink, SimulateStopsCleanlyOnSigterm) {
    QProcess simulate;
    simulate.start(QUELM_CLI_PATH, {"simulate"});
    ASSERT_TRUE(simulate.waitForReadyRead(3000));
    simulate.terminate();
    ASSERT_TRUE(simulate.waitForFinished(3000));
    EXPECT_EQ(simulate.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(simulate.exitCode(), 0);
}

TEST(CliLink, MonitorReportsAMissingDeviceAndGoesOffline) {
    const CliRun run =
        runCli({"monitor", "--device", "/dev/quelm-no-such-tty", "--seconds", "3.5"});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1);
    EXPECT_EQ(run.lines[0], QJsonObject({{"event", "offline"}}));
    EXPECT_EQ(run.stderrText.count("No serial device /dev/quelm-no-such-tty"), 1)
        << "the reason is told once, not at every retry";
}

TEST(CliLink, BadArgumentsAreUsageErrors) {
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
    EXPECT_TRUE(runCli({"simulate", "--fault", "meltdown"}).stderrText.contains("bad-trailer"))
        << "the error lists the faults there are";
}

TEST(CliLink, TraceThatCannotBeWrittenIsAnError) {
    const CliRun run = runCli({"monitor", "--simulate", "--trace", "/nonexistent-dir/trace.txt"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.stderrText.contains("/nonexistent-dir/trace.txt"));
}

} // namespace
} // namespace quelm
