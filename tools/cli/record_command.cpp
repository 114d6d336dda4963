// quelm-cli record: records as Run does and saves as Save does.

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/meter_source.h"
#include "cli/option_values.h"
#include "cli/run_loop_app.h"

#include "core/common/file_error_text.h"
#include "core/files/fallback_save_places.h"
#include "core/files/save_command.h"
#include "core/files/save_paths.h"
#include "core/files/save_target.h"
#include "core/files/text_export.h"
#include "core/files/unattended_save.h"
#include "core/realtime/live_journal.h"
#include "core/session/live_session.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/files/user_folders_qt.h"
#include "qt/meter/meter_link_qt.h"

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
    Recorder(LiveSession& session, int rateSeconds, int target)
        : session_(session), control_(session.recording()), prompts_(rateSeconds), target_(target),
          progress_(target) {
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
                                    session_.reading().state().units));
        if (store.sampleCount >= target_) {
            end(RecordEnd::Counted);
        }
    }
    // A journal that cannot be written does not stop the recording; the user is told once,
    // and each later commit tries again.
    void keepJournal() {
        const Status kept = session_.keepJournal();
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

    LiveSession& session_;
    RecordingControl& control_;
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
void discardJournal(LiveSession& session) {
    if (const Status discarded = session.discardJournal(); !discarded) {
        std::fprintf(stderr, "quelm-cli record: %s\n", discarded.reason().c_str());
    }
}

// The file asked for could not be written at the end: the recording goes, under the same
// name, to the first of its folder and the user's own folders that takes it. The exit
// status stays a failure, as FILE was not written. Saved nowhere, it stays in its journal.
int saveElsewhere(const std::filesystem::path& dataPath, const Recording& recording,
                  LiveSession& session, const LiveJournal& journal) {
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
    discardJournal(session);
    for (const std::string& reason : report.passedOver) {
        std::fprintf(stderr, "quelm-cli record: %s\n", reason.c_str());
    }
    std::fprintf(stderr, "quelm-cli record: saved %zu samples to %s and %s instead\n",
                 recording.samples.size(), pathText(report.savedAs).c_str(),
                 pathText(exportPathFor(report.savedAs)).c_str());
    return kExitFailure;
}

QString description() {
    return QString(
               "Records as Run does: at the first frame the store starts afresh, a sample is "
               "committed at every tick of the sample rate, the link is kept alive and watched. "
               "Recording ends after COUNT samples, when the link is lost, or at SIGINT or "
               "SIGTERM; then FILE (\".RavDat\" appended when it has no extension) and its text "
               "export are saved exactly as Save writes them, with the Y scale at its default (%1 "
               "per division, offset %2). Nothing is written when no sample was recorded. FILE is "
               "checked before recording starts: a folder that is missing or cannot be written, or "
               "a name that is a folder or a read-only file, is refused at once. Should FILE still "
               "fail at the end, the recording is saved under the same name (with \" (2)\" and so "
               "on when taken) in the first of FILE's folder, ~/.local/state/quelm, "
               "~/.local/share/quelm, the home folder and the temporary folder that takes it, and "
               "standard error says where. While recording, every sample is journaled and flushed "
               "to the disk in a \"quelm-recording-...quelm-journal\" file in FILE's folder, so "
               "that a crash, a kill or a power loss costs at most the sample being written: "
               "\"quelm-cli recover\" turns a journal left behind into a data file. The journal is "
               "removed once the recording is saved. Progress goes to standard error: each "
               "sample's export line, or a bar when standard error is a terminal.\n\nExit status: "
               "0 when COUNT samples were saved to FILE; 1 when fewer were saved, nothing was "
               "recorded, FILE was refused, or the recording had to be saved elsewhere; 2 for "
               "usage errors.")
        .arg(YScale{}.yGain)
        .arg(YScale{}.yOffset);
}

struct RecordRequest {
    MeterSource source;
    int rateSeconds = 0;
    int count = 0;
    std::filesystem::path dataPath;
};

class RecordOptions {
public:
    explicit RecordOptions(CommandLine& line)
        : source_(line, "Record a virtual meter of its own.") {
        line.addOption(rate_);
        line.addOption(count_);
        line.addOption(out_);
    }

    Result<RecordRequest> read(const CommandLine& line) const {
        const Result<MeterSource> source = source_.read(line);
        if (!source) {
            return source.status();
        }
        if (const Status given = line.require({rate_, count_, out_}); !given) {
            return given;
        }
        const Result<int> rate = sampleRateSeconds(line.value(rate_));
        if (!rate) {
            return rate.status();
        }
        const Result<int> count = sampleCount(line.value(count_));
        if (!count) {
            return count.status();
        }
        if (line.value(out_).isEmpty()) {
            return Status::failure("-o needs a FILE.");
        }
        return RecordRequest{
            .source = source.value(),
            .rateSeconds = rate.value(),
            .count = count.value(),
            .dataPath = withDefaultExtension(toFilesystemPath(line.value(out_))),
        };
    }

private:
    MeterSourceOptions source_;
    QCommandLineOption rate_ = sampleRateOption();
    QCommandLineOption count_ = sampleCountOption();
    QCommandLineOption out_{{"o", "output"}, "The data file to save.", "FILE"};
};

// Records until the count, a lost link or a stop signal.
void recordUntilDone(LiveSession& session, const MeterLinkOptions& link,
                     const RecordRequest& request) {
    MeterLinkQt driver(link, session.reading());
    Recorder recorder(session, request.rateSeconds, request.count);
    driver.session().addListener(recorder);
    QObject::connect(&driver.comm(), &CMSComm::openFailed, [&recorder](const Status& failure) {
        recorder.progress().finish();
        std::fprintf(stderr, "quelm-cli record: %s\n", failure.reason().c_str());
    });
    driver.start();
    runUntilDoneOrInterrupted(std::nullopt);
    driver.stop();
    recorder.progress().finish();
    if (recorder.endReason() == RecordEnd::LinkLost) {
        std::fprintf(stderr, "quelm-cli record: the meter stopped answering\n");
    }
}

// Saves what was recorded as Save does; FILE refused then, it goes elsewhere.
int saveRecorded(LiveSession& session, const LiveJournal& journal, const RecordRequest& request) {
    const int recorded = session.store().sampleCount;
    if (recorded == 0) {
        std::fprintf(stderr, "quelm-cli record: nothing was recorded; %s was not written\n",
                     request.dataPath.string().c_str());
        return kExitFailure;
    }
    const Recording recording = session.snapshot();
    if (const Status saved = writeRecordingFiles(request.dataPath, recording); !saved) {
        std::fprintf(stderr, "quelm-cli record: %s\n", saved.reason().c_str());
        return saveElsewhere(request.dataPath, recording, session, journal);
    }
    discardJournal(session);
    std::fprintf(stderr, "quelm-cli record: saved %d samples to %s and %s\n", recorded,
                 request.dataPath.string().c_str(),
                 exportPathFor(request.dataPath).string().c_str());
    return recorded >= request.count ? kExitOk : kExitFailure;
}

int record(const RecordRequest& request) {
    // Refused before the first sample: a long recording must not end in a file that
    // could never have been written.
    if (const Status target = checkSaveTarget(request.dataPath); !target) {
        std::fprintf(stderr, "quelm-cli record: %s Nothing was recorded.\n",
                     target.reason().c_str());
        return kExitFailure;
    }
    catchStopSignals(); // before the virtual meter makes its device link
    const Result<StartedMeterSource> source = startMeterSource(request.source);
    if (!source) {
        std::fprintf(stderr, "quelm-cli record: %s\n", source.reason().c_str());
        return kExitFailure;
    }
    // Beside FILE, so that a recording killed midway is recovered where it was meant to go.
    LiveJournal journal(folderOf(request.dataPath));
    // The Y scale stays at its default; the alarms are judged against the default limits.
    LiveSession session([] { return AlarmLimits{}; }, &journal);
    recordUntilDone(session, source->link, request);
    return saveRecorded(session, journal, request);
}

} // namespace

int runRecord(const QStringList& arguments) {
    CommandLine line("record", description());
    const RecordOptions options(line);
    if (const auto end = line.parse(arguments)) {
        return *end;
    }
    const Result<RecordRequest> request = options.read(line);
    if (!request) {
        return line.usageError(request.status());
    }
    return record(request.value());
}

} // namespace quelm::cli
