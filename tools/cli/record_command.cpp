// quelm-cli record: records as Run does and saves as Save does.

#include "cli/commands.h"
#include "cli/run_loop_app.h"
#include "cli/saved_file_input.h"

#include "core/common/file_error_text.h"
#include "core/files/fallback_save_places.h"
#include "core/files/save_command.h"
#include "core/files/save_paths.h"
#include "core/files/save_target.h"
#include "core/files/text_export.h"
#include "core/files/unattended_save.h"
#include "core/realtime/live_journal.h"
#include "core/realtime/recording_control.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/files/user_folders_qt.h"
#include "qt/meter/meter_link_qt.h"
#include "virtual_meter/pty_meter_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <system_error>

namespace quelm::cli {

namespace {

constexpr int kProgressBarWidth = 40;

// A line per sample (the sample's export line), or a bar on a terminal.
class Progress {
public:
    explicit Progress(int target) : target_(target), bar_(::isatty(STDERR_FILENO) == 1) {}

    void sample(int count, const std::string& line) {
        if (!bar_) {
            std::fprintf(stderr, "%s\n", line.c_str());
            return;
        }
        const int filled = count * kProgressBarWidth / target_;
        std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(filled, '#').c_str(),
                     std::string(kProgressBarWidth - filled, '-').c_str(), count, target_);
        std::fflush(stderr);
        drawn_ = true;
    }
    // Ends the bar's line before any other message.
    void finish() {
        if (drawn_) {
            std::fputc('\n', stderr);
            drawn_ = false;
        }
    }

private:
    int target_;
    bool bar_;
    bool drawn_ = false;
};

enum class RecordEnd { Interrupted, Counted, LinkLost };

// Runs Run on the first frame, commits on the sample timer and ends at the
// count or when the link is lost.
class Recorder final : public SessionListener {
public:
    Recorder(RecordingControl& control, const ReadingApplier& applier, LiveJournal& journal,
             int rateSeconds, int target)
        : control_(control), applier_(applier), journal_(journal), prompts_(rateSeconds),
          target_(target), progress_(target) {
        QObject::connect(&sampleTimer_, &QTimer::timeout, [this] { sampleTick(); });
    }

    void frameDecoded(std::span<const std::uint8_t>, const MeterReading&) override {
        if (!ran_ && control_.runEnabled()) {
            ran_ = true;
            control_.run(prompts_);
            if (const auto periodMs = control_.takeTimerRearm()) {
                sampleTimer_.start(*periodMs);
            }
        }
    }
    void linkLost() override { end(RecordEnd::LinkLost); }

    RecordEnd endReason() const { return end_; }
    Progress& progress() { return progress_; }

private:
    void sampleTick() {
        const int before = control_.store().sampleCount;
        control_.sampleTimerTick();
        const LiveSampleStore& store = control_.store();
        if (store.sampleCount == before) {
            return;
        }
        // Journaled before it is shown: a sample seen on the screen survives a kill.
        keepJournal();
        const int k = store.sampleCount - 1;
        progress_.sample(store.sampleCount,
                         exportLine(static_cast<std::size_t>(k), store.sampleAt(k),
                                    store.startTime + std::int64_t{k} * intervalSeconds(),
                                    applier_.state().units));
        if (store.sampleCount >= target_) {
            end(RecordEnd::Counted);
        }
    }
    // A journal that cannot be written does not stop the recording; the user is told once,
    // and each later commit tries again.
    void keepJournal() {
        const Status kept = journal_.follow(control_.store(), applier_.state().units, YScale{});
        if (!kept && !journalFailureShown_) {
            journalFailureShown_ = true;
            progress_.finish();
            std::fprintf(stderr, "quelm-cli record: %s Recording goes on without it.\n",
                         kept.reason().c_str());
        }
    }
    int intervalSeconds() const {
        return control_.store().samplePeriodMs / RecordingControl::kMillisecondsPerSecond;
    }

    void end(RecordEnd reason) {
        if (end_ != RecordEnd::Interrupted) {
            return;
        }
        end_ = reason;
        sampleTimer_.stop();
        control_.stop();
        QCoreApplication::quit();
    }

    RecordingControl& control_;
    const ReadingApplier& applier_;
    LiveJournal& journal_;
    PresetRunPrompts prompts_;
    int target_;
    Progress progress_;
    QTimer sampleTimer_;
    bool ran_ = false;
    bool journalFailureShown_ = false;
    RecordEnd end_ = RecordEnd::Interrupted;
};

// FILE's folder, made absolute so that a FILE named without a folder has one too.
std::filesystem::path folderOf(const std::filesystem::path& dataPath) {
    std::error_code noWorkingFolder;
    const std::filesystem::path absolute = std::filesystem::absolute(dataPath, noWorkingFolder);
    return (noWorkingFolder ? dataPath : absolute).parent_path();
}

// The recording is saved, so its journal goes.
void discardJournal(LiveJournal& journal) {
    if (const Status discarded = journal.discard(); !discarded) {
        std::fprintf(stderr, "quelm-cli record: %s\n", discarded.reason().c_str());
    }
}

// The file asked for could not be written at the end: the recording goes, under the same
// name, to the first of its folder and the user's own folders that takes it. The exit
// status stays a failure, as FILE was not written. Saved nowhere, it stays in its journal.
int saveElsewhere(const std::filesystem::path& dataPath, const Recording& recording, int recorded,
                  LiveJournal& journal) {
    UnattendedSaveReport report;
    const Status saved = saveInFirstFreePlace(fallbackSavePlaces(folderOf(dataPath), userFolders()),
                                              dataPath.filename(), recording, report);
    if (!saved) {
        std::fprintf(stderr, "quelm-cli record: %s\n", saved.reason().c_str());
        if (!journal.path().empty()) {
            std::fprintf(stderr,
                         "quelm-cli record: the recording stays in its journal %s; "
                         "quelm-cli recover %s saves it\n",
                         pathText(journal.path()).c_str(), pathText(journal.folder()).c_str());
        }
        return kExitFailure;
    }
    discardJournal(journal);
    for (const std::string& reason : report.passedOver) {
        std::fprintf(stderr, "quelm-cli record: %s\n", reason.c_str());
    }
    std::fprintf(stderr, "quelm-cli record: saved %d samples to %s and %s instead\n", recorded,
                 pathText(report.savedAs).c_str(), pathText(exportPathFor(report.savedAs)).c_str());
    return kExitFailure;
}

bool parseWhole(const QString& text, int lowest, int highest, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= lowest && value <= highest;
}

} // namespace

int runRecord(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Records as Run does: at the first frame the store starts afresh, a sample is "
        "committed at every tick of the sample rate, the link is kept alive and watched. "
        "Recording ends after COUNT samples, when the link is lost, or at SIGINT or SIGTERM; "
        "then FILE (\".RavDat\" appended when it has no extension) and its text export are "
        "saved exactly as Save writes them, with the Y scale at its default (10 per division, "
        "offset 0). Nothing is written when no sample was recorded. FILE is checked before "
        "recording starts: a folder that is missing or cannot be written, or a name that is a "
        "folder or a read-only file, is refused at once. Should FILE still fail at the end, "
        "the recording is saved under the same name (with \" (2)\" and so on when taken) in "
        "the first of FILE's folder, ~/.local/state/quelm, ~/.local/share/quelm, the home "
        "folder and the temporary folder that takes it, and standard error says where. "
        "While recording, every sample is journaled and flushed to the disk in a "
        "\"quelm-recording-...quelm-journal\" file in FILE's folder, so that a crash, a kill or "
        "a power loss costs at most the sample being written: \"quelm-cli recover\" turns a "
        "journal left behind into a data file. The journal is removed once the recording is "
        "saved. "
        "Progress goes to standard error: each sample's export line, or a bar when standard "
        "error is a terminal.\n\n"
        "Exit status: 0 when COUNT samples were saved to FILE; 1 when fewer were saved, "
        "nothing was recorded, FILE was refused, or the recording had to be saved elsewhere; 2 "
        "for usage errors.");
    parser.addPositionalArgument("record", "The command.");
    const QCommandLineOption deviceOption("device", "The serial device to use.", "PATH");
    const QCommandLineOption portOption(
        "port", "Port number 1 to 16 (Linux: /dev/ttyUSB<N-1>, ttyACM<N-1> or ttyS<N-1>).", "N");
    const QCommandLineOption simulateOption("simulate", "Record a virtual meter of its own.");
    const QCommandLineOption rateOption("rate", "Whole seconds between samples.", "S");
    const QCommandLineOption countOption("count", "Samples to record, 1 to 5000.", "N");
    const QCommandLineOption outOption(QStringList{"o", "output"}, "The data file to save.",
                                       "FILE");
    parser.addOptions(
        {deviceOption, portOption, simulateOption, rateOption, countOption, outOption});
    if (!parseArguments(parser, arguments, "record")) {
        return kExitUsage;
    }
    const auto usage = [](const char* message) {
        std::fprintf(stderr, "quelm-cli record: %s\n", message);
        return kExitUsage;
    };
    if (parser.positionalArguments().size() > 1) {
        return usage("unexpected argument");
    }
    const int sources = int(parser.isSet(deviceOption)) + int(parser.isSet(portOption)) +
                        int(parser.isSet(simulateOption));
    if (sources != 1) {
        return usage("give one of --device, --port or --simulate");
    }
    int rate = 0;
    if (!parseWhole(parser.value(rateOption), RecordingControl::kDefaultSampleRateSeconds,
                    RecordingControl::kLongestSampleRateSeconds, rate)) {
        return usage("--rate needs whole seconds from 1 to 2147483");
    }
    int count = 0;
    if (!parseWhole(parser.value(countOption), 1, LiveSampleStore::kMaxSamples, count)) {
        return usage("--count needs a number from 1 to 5000");
    }
    if (parser.value(outOption).isEmpty()) {
        return usage("-o FILE is needed");
    }
    MeterLinkOptions options;
    if (parser.isSet(portOption) && !parseWhole(parser.value(portOption), MeterLink::kFirstPort,
                                                MeterLink::kLastPort, options.storedPortNumber)) {
        return usage("--port needs a number from 1 to 16");
    }
    const std::filesystem::path dataPath =
        withDefaultExtension(toFilesystemPath(parser.value(outOption)));
    // Refused before the first sample: a long recording must not end in a file that
    // could never have been written.
    if (const Status target = checkSaveTarget(dataPath); !target) {
        std::fprintf(stderr, "quelm-cli record: %s Nothing was recorded.\n",
                     target.reason().c_str());
        return kExitFailure;
    }

    catchStopSignals();
    std::unique_ptr<vmeter::PtyMeterServer> simulator;
    if (parser.isSet(simulateOption)) {
        simulator = std::make_unique<vmeter::PtyMeterServer>();
        if (const Status started = simulator->start(); !started) {
            std::fprintf(stderr, "quelm-cli record: %s\n", started.reason().c_str());
            return kExitFailure;
        }
        options.device = simulator->devicePath();
    } else if (parser.isSet(deviceOption)) {
        options.device = parser.value(deviceOption).toStdString();
    }

    LiveSampleStore store;
    RecordingControl control(store);
    ReadingApplier applier(ReadingSinks{.recording = &control});
    MeterLinkQt driver(options, applier);
    // Beside FILE, so that a recording killed midway is recovered where it was meant to go.
    LiveJournal journal(folderOf(dataPath));
    Recorder recorder(control, applier, journal, rate, count);
    driver.session().addListener(recorder);
    QObject::connect(&driver.comm(), &CMSComm::openFailed, [&recorder](const Status& failure) {
        recorder.progress().finish();
        std::fprintf(stderr, "quelm-cli record: %s\n", failure.reason().c_str());
    });

    driver.start();
    runUntilDoneOrInterrupted(std::nullopt);
    driver.stop();
    recorder.progress().finish();

    const int recorded = store.sampleCount;
    if (recorder.endReason() == RecordEnd::LinkLost) {
        std::fprintf(stderr, "quelm-cli record: the meter stopped answering\n");
    }
    if (recorded == 0) {
        std::fprintf(stderr, "quelm-cli record: nothing was recorded; %s was not written\n",
                     dataPath.string().c_str());
        return kExitFailure;
    }
    const Recording recording = store.snapshot(applier.state().units, YScale{});
    if (const Status saved = writeRecordingFiles(dataPath, recording); !saved) {
        std::fprintf(stderr, "quelm-cli record: %s\n", saved.reason().c_str());
        return saveElsewhere(dataPath, recording, recorded, journal);
    }
    discardJournal(journal);
    std::fprintf(stderr, "quelm-cli record: saved %d samples to %s and %s\n", recorded,
                 dataPath.string().c_str(), exportPathFor(dataPath).string().c_str());
    return recorded >= count ? kExitOk : kExitFailure;
}

} // namespace quelm::cli
