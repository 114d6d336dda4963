// The real programs against stop signals: the window runs its close sequence, the tools
// clean up, and no device link of the virtual meter outlives its process in a usable form.

#include "core/formats/data_file.h"
#include "core/formats/recording_journal.h"

#include "support/as_ordinary_user.h"
#include "support/journal_watch.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelm {
namespace {

namespace fs = std::filesystem;

constexpr int kStartMs = 10000;
constexpr int kEndMs = 8000;
// Frames the meter sends before a recording at one second per sample is stopped: the
// first makes Run available, the next starts the store, and a sample is taken per second.
constexpr int kFramesForARecording = 7;
constexpr int kRecordingMs = 30000;

struct StopSignal {
    int number;
    const char* name;
};
constexpr StopSignal kStopSignals[] = {
    {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// A process with a home and a temporary folder of its own, so what it leaves is seen. It
// starts with the stop signals at their defaults, whatever this test was started with
// (a script's background job ignores SIGINT), unless the test has it ignore one.
class Sandbox {
public:
    Sandbox() {
        sigemptyset(&ignoredAtStart_);
        // Runs in the child between fork and exec: async-signal-safe calls only.
        process.setChildProcessModifier([this] {
            for (const StopSignal& signal : kStopSignals) {
                struct sigaction action {};
                action.sa_handler =
                    sigismember(&ignoredAtStart_, signal.number) == 1 ? SIG_IGN : SIG_DFL;
                ::sigaction(signal.number, &action, nullptr);
            }
        });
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
    // Waits until the program's trace of the serial line holds `frames` frames.
    bool waitForFrames(const fs::path& trace, int frames) {
        for (int waited = 0; waited < kRecordingMs; waited += 100) {
            process.waitForReadyRead(100);
            std::ifstream in(trace);
            int seen = 0;
            for (std::string line; std::getline(in, line);) {
                seen += !line.empty() && line[0] != '#' ? 1 : 0;
            }
            if (seen >= frames) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> leftInTemp() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // The program starts with this signal ignored, as `nohup` leaves SIGHUP. Before start.
    void ignoreAtStart(int number) { sigaddset(&ignoredAtStart_, number); }

    test::TempDir home;
    test::TempDir temp;
    QProcess process;

private:
    sigset_t ignoredAtStart_;
};

// The signals a running process ignores and catches, as its /proc status shows them.
struct SignalDispositions {
    std::uint64_t ignored = 0;
    std::uint64_t caught = 0;

    bool ignores(int number) const { return ((ignored >> (number - 1)) & 1U) != 0; }
    bool catches(int number) const { return ((caught >> (number - 1)) & 1U) != 0; }
};

SignalDispositions signalDispositionsOf(qint64 pid) {
    SignalDispositions dispositions;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        const auto mask = [&line] {
            return std::stoull(line.substr(line.find(':') + 1), nullptr, 16);
        };
        if (line.starts_with("SigIgn:")) {
            dispositions.ignored = mask();
        } else if (line.starts_with("SigCgt:")) {
            dispositions.caught = mask();
        }
    }
    return dispositions;
}

std::vector<fs::path> dataFilesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".RavDat") {
            found.push_back(entry.path());
        }
    }
    return found;
}

// A copy of a program that any user can run: the build tree may lie where only its owner
// may enter (a home folder of mode 0700), while a test runs the program as another user.
class ProgramForAnyone {
public:
    explicit ProgramForAnyone(const fs::path& program)
        : path_(folder_.path() / program.filename()) {
        constexpr auto kEnterAndRead = fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec;
        fs::permissions(folder_.path(), kEnterAndRead);
        fs::copy_file(program, path_);
        fs::permissions(path_, kEnterAndRead);
    }
    QString path() const { return q(path_); }

private:
    test::TempDir folder_;
    fs::path path_;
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

// A recording stopped by a signal when the settings folder cannot take it: saved in the
// user's state folder, and the terminal says where and why not in the usual place.
TEST(StopSignals, ARecordingTheSettingsFolderCannotTakeIsSavedInTheUsersOwnFolder) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& settingsFolder)> block;
    };
    const Case cases[] = {
        {"a file in its place",
         [](const fs::path& folder) { std::ofstream(folder) << "not a folder"; }},
        {"read-only",
         [](const fs::path& folder) {
             fs::create_directories(folder);
             ::chmod(folder.c_str(), 0555);
         }},
    };
    const ProgramForAnyone program(QUELM_APP_PATH);
    for (const Case& c : cases) {
        // The whole program runs as an ordinary user, for whom a read-only folder is one.
        const std::string outcome = test::runAsOrdinaryUser([&]() -> std::string {
            Sandbox box;
            const fs::path settingsFolder = box.home.path() / "Documents" / "Quelm";
            const fs::path state = box.home.path() / "state";
            c.block(settingsFolder);
            auto env = box.process.processEnvironment();
            env.insert("XDG_STATE_HOME", QString::fromStdString(state.string()));
            box.process.setProcessEnvironment(env);
            const fs::path trace = box.home.path() / "link.trace";
            box.process.start(program.path(), {"--simulate", "--run-at-start", "1", "--trace",
                                               QString::fromStdString(trace.string())});
            if (!box.waitFor("virtual meter on") ||
                !box.waitForFrames(trace, kFramesForARecording)) {
                return "no recording";
            }
            if (!box.signalAndWait(SIGTERM)) {
                return "still running";
            }
            const std::string said = box.process.readAllStandardError().toStdString();
            const fs::path folder = state / "quelm";
            // Why the settings folder did not take it, on the line just before where it went.
            const auto savedAs =
                said.find("\nquelm: the recording was saved as " + folder.string() + "/");
            const auto why = said.rfind("\nquelm: Could not save", savedAs - 1);
            if (savedAs == std::string::npos || why == std::string::npos ||
                said.substr(why, savedAs - why).find(settingsFolder.string()) ==
                    std::string::npos) {
                return "said: " + said;
            }
            std::vector<fs::path> saved;
            for (const auto& entry : fs::directory_iterator(folder)) {
                saved.push_back(entry.path());
            }
            if (saved.size() != 2) {
                return "files saved: " + std::to_string(saved.size());
            }
            const fs::path dataFile = saved[0].extension() == ".RavDat" ? saved[0] : saved[1];
            const Result<Recording> record = readDataFile(dataFile);
            if (!record.ok() || record->sampleCount() < 2) {
                return "not the recording: " + dataFile.string();
            }
            return said.find(dataFile.string()) == std::string::npos ? "named otherwise: " + said
                                                                     : "";
        });
        EXPECT_EQ(outcome, "") << c.what;
    }
}

// A logout stops every window in the same second: two windows recording into one settings
// folder both save under the default name of that second, and each keeps its own file.
TEST(StopSignals, TwoWindowsStoppedAtOnceEachKeepTheirRecording) {
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        Sandbox first;
        Sandbox second;
        second.process.setProcessEnvironment(first.process.processEnvironment());
        const fs::path settingsFolder = first.home.path() / "Documents" / "Quelm";
        for (Sandbox* box : {&first, &second}) {
            box->process.start(QUELM_APP_PATH, {"--simulate", "--run-at-start", "1"});
        }
        ASSERT_EQ(test::waitForJournaled(settingsFolder, 2, 2, first.process).size(), 2u)
            << "round " << round;
        ::kill(static_cast<pid_t>(first.process.processId()), SIGTERM);
        ::kill(static_cast<pid_t>(second.process.processId()), SIGTERM);
        ASSERT_TRUE(first.process.waitForFinished(kEndMs) &&
                    second.process.waitForFinished(kEndMs));
        const std::string said =
            (first.process.readAllStandardError() + second.process.readAllStandardError())
                .toStdString();

        std::vector<fs::path> saved;
        for (const auto& entry : fs::directory_iterator(settingsFolder)) {
            if (entry.path().extension() == ".RavDat") {
                saved.push_back(entry.path());
            }
        }
        ASSERT_EQ(saved.size(), 2u) << "round " << round << ": " << said;
        for (const fs::path& file : saved) {
            const Result<Recording> recording = readDataFile(file);
            ASSERT_TRUE(recording.ok()) << file << ": " << recording.reason();
            EXPECT_GE(recording->sampleCount(), 2) << file;
            EXPECT_NE(said.find("saved as " + file.string()), std::string::npos) << said;
        }
        EXPECT_TRUE(journalFiles(settingsFolder).empty()) << "round " << round;
    }
}

// `nohup PROGRAM &` in a script starts it with SIGHUP and SIGINT ignored, so that neither
// the terminal closing nor a Ctrl+C meant for the script ends what was meant to outlive
// them: the recording goes on. SIGTERM still ends it, and what was recorded is saved.
TEST(StopSignals, OnesIgnoredAtStartStayIgnoredAndTheRecordingGoesOn) {
    struct Case {
        const char* what;
        const char* program;
        std::function<QStringList(const fs::path& home)> arguments;
        // Where the journal and the saved recording go, from the home folder.
        fs::path folder;
    };
    const Case cases[] = {
        {"quelm-cli record", QUELM_CLI_PATH,
         [](const fs::path& home) {
             return QStringList{"record",  "--simulate", "--rate", "1",
                                "--count", "0",          "-o",     q(home / "logger.RavDat")};
         },
         "."},
        {"quelm", QUELM_APP_PATH,
         [](const fs::path&) {
             return QStringList{"--simulate", "--run-at-start", "1"};
         },
         fs::path("Documents") / "Quelm"},
    };
    constexpr int kIgnoredByNohupInAScript[] = {SIGHUP, SIGINT};
    constexpr std::size_t kSamplesAfterTheSignals = 2;
    const std::chrono::milliseconds recordingWait(kRecordingMs);
    for (const Case& c : cases) {
        Sandbox box;
        for (const int number : kIgnoredByNohupInAScript) {
            box.ignoreAtStart(number);
        }
        const fs::path folder = box.home.path() / c.folder;
        box.process.start(c.program, c.arguments(box.home.path()));
        const std::vector<Recording> before =
            test::waitForJournaled(folder, 1, 1, box.process, recordingWait);
        ASSERT_EQ(before.size(), 1u)
            << c.what << ": " << box.process.readAllStandardError().toStdString();

        const qint64 pid = box.process.processId();
        const SignalDispositions dispositions = signalDispositionsOf(pid);
        for (const int number : kIgnoredByNohupInAScript) {
            EXPECT_TRUE(dispositions.ignores(number)) << c.what << ": signal " << number;
            ::kill(static_cast<pid_t>(pid), number);
        }
        EXPECT_TRUE(dispositions.catches(SIGTERM)) << c.what;

        const std::size_t samples = before[0].samples.size() + kSamplesAfterTheSignals;
        ASSERT_EQ(test::waitForJournaled(folder, 1, samples, box.process, recordingWait).size(), 1u)
            << c.what << ": the recording did not go on";
        ASSERT_TRUE(box.signalAndWait(SIGTERM)) << c.what << ": still running";
        EXPECT_EQ(box.process.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(box.process.exitCode(), 0) << c.what;
        const std::vector<fs::path> saved = dataFilesIn(folder);
        ASSERT_EQ(saved.size(), 1u) << c.what;
        const Result<Recording> recording = readDataFile(saved[0]);
        ASSERT_TRUE(recording.ok()) << c.what << ": " << recording.reason();
        EXPECT_GE(recording->samples.size(), samples) << c.what;
        EXPECT_TRUE(journalFiles(folder).empty()) << c.what;
    }
}

// A message box at start-up (a damaged data file) does not hold a stop signal until
// somebody answers it, nor does the next file's box come up once the window closes.
TEST(StopSignals, AStartUpMessageDoesNotHoldTheSignal) {
    Sandbox box;
    QStringList arguments{"--simulate"};
    for (const char* name : {"damaged.RavDat", "damaged too.RavDat"}) {
        const fs::path file = box.home.path() / name;
        std::ofstream(file) << "not a data file";
        arguments << QString::fromStdString(file.string());
    }
    box.process.start(QUELM_APP_PATH, arguments);
    ASSERT_TRUE(box.waitFor("virtual meter on"));
    // Time for the window to come up and show its first message: the outcome is the same
    // whether the signal comes before the message or while it waits.
    box.process.waitForFinished(1000);
    ASSERT_TRUE(box.signalAndWait(SIGTERM)) << "still running";
    EXPECT_EQ(box.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(box.process.exitCode(), 0);
    EXPECT_TRUE(fs::exists(box.home.path() / "Documents" / "Quelm" / "Quelm.ini"))
        << "the close sequence ran";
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
