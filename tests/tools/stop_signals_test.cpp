// The real programs against stop signals: the window runs its close sequence, the tools
// clean up, and no device link of the virtual meter outlives its process in a usable form.

#include "support/temp_dir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <pty.h>
#include <unistd.h>

namespace quelm {
namespace {

namespace fs = std::filesystem;

constexpr int kStartMs = 10000;
constexpr int kEndMs = 8000;

struct StopSignal {
    int number;
    const char* name;
};
constexpr StopSignal kStopSignals[] = {
    {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

// A process with a home and a temporary folder of its own, so what it leaves is seen.
class Sandbox {
public:
    Sandbox() {
        fs::create_directories(home.path() / "Documents");
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(home.path().string()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString((home.path() / ".config").string()));
        env.insert("XDG_DOCUMENTS_DIR",
                   QString::fromStdString((home.path() / "Documents").string()));
        env.insert("TMPDIR", QString::fromStdString(temp.path().string()));
        fs::create_directories(home.path() / "run");
        fs::permissions(home.path() / "run", fs::perms::owner_all);
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home.path() / "run").string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setStandardInputFile(QProcess::nullDevice());
    }
    ~Sandbox() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // Waits until `text` appeared on standard error or output.
    bool waitFor(const QByteArray& text) {
        QByteArray seen;
        for (int waited = 0; waited < kStartMs; waited += 100) {
            process.waitForReadyRead(100);
            seen += process.readAllStandardError() + process.readAllStandardOutput();
            if (seen.contains(text)) {
                return true;
            }
        }
        return false;
    }
    bool signalAndWait(int number) {
        ::kill(static_cast<pid_t>(process.processId()), number);
        return process.waitForFinished(kEndMs);
    }
    std::vector<std::string> leftInTemp() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    test::TempDir home;
    test::TempDir temp;
    QProcess process;
};

TEST(StopSignals, TheWindowRunsItsCloseSequence) {
    for (const auto& signal : kStopSignals) {
        Sandbox box;
        const fs::path ini = box.home.path() / "Documents" / "Quelm" / "Quelm.ini";
        fs::create_directories(ini.parent_path());
        QFile seed(QString::fromStdString(ini.string()));
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        seed.write("; mine\n[YGAINInfo]\nGAIN num=5\n[COMInfo]\nCOM num=3\n");
        seed.close();

        box.process.start(QUELM_APP_PATH, {"--simulate"});
        ASSERT_TRUE(box.waitFor("virtual meter on")) << signal.name;
        ASSERT_TRUE(box.signalAndWait(signal.number)) << signal.name << ": still running";
        EXPECT_EQ(box.process.exitStatus(), QProcess::NormalExit) << signal.name;
        EXPECT_EQ(box.process.exitCode(), 0) << signal.name;

        ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
        const QByteArray settings = seed.readAll();
        EXPECT_TRUE(settings.contains("Hi1 limit=140.0")) << signal.name << ": " << settings.data();
        EXPECT_TRUE(settings.startsWith("; mine\n[YGAINInfo]\nGAIN num=5\n")) << settings.data();
        EXPECT_TRUE(box.leftInTemp().empty()) << signal.name << ": the device folder stays";
    }
}

TEST(StopSignals, TheToolsCleanUpTheirDevice) {
    const QStringList commands[] = {{"simulate"}, {"monitor", "--simulate"}};
    for (const auto& command : commands) {
        for (const auto& signal : kStopSignals) {
            Sandbox box;
            box.process.start(QUELM_CLI_PATH, command);
            // simulate prints its device; monitor prints the first frame from its meter.
            ASSERT_TRUE(box.waitFor(command[0] == "simulate" ? "/meter" : "frame"))
                << command.join(' ').toStdString() << " " << signal.name;
            ASSERT_TRUE(box.signalAndWait(signal.number)) << signal.name;
            EXPECT_EQ(box.process.exitStatus(), QProcess::NormalExit)
                << command.join(' ').toStdString() << " " << signal.name;
            EXPECT_EQ(box.process.exitCode(), 0) << signal.name;
            EXPECT_TRUE(box.leftInTemp().empty())
                << command.join(' ').toStdString() << " " << signal.name << ": device left";
        }
    }
}

TEST(StopSignals, AKilledMetersLinkLeadsToNoTerminal) {
    Sandbox box;
    box.process.setReadChannel(QProcess::StandardOutput);
    box.process.start(QUELM_CLI_PATH, {"simulate"});
    ASSERT_TRUE(box.process.waitForReadyRead(kStartMs));
    const QByteArray device = box.process.readLine().trimmed();
    const int live = ::open(device.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(live, 0) << "the link opens while its meter lives";
    ::close(live);

    box.process.kill(); // SIGKILL: no code of the program runs
    box.process.waitForFinished();
    // Terminals the system hands out next, one of which may carry the old number.
    int masters[4];
    int slaves[4];
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(::openpty(&masters[i], &slaves[i], nullptr, nullptr, nullptr), 0);
    }
    const int stale = ::open(device.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_LT(stale, 0) << device.constData() << " still opens a terminal";
    if (stale >= 0) {
        ::close(stale);
    }
    for (int i = 0; i < 4; ++i) {
        ::close(masters[i]);
        ::close(slaves[i]);
    }
}

} // namespace
} // namespace quelm
