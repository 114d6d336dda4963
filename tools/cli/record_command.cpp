// quelm-cli record: records as Run does and saves as Save does, into one file or, for a
// long recording, over numbered files.

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/meter_source.h"
#include "cli/option_values.h"
#include "cli/record_progress.h"
#include "cli/recorder.h"
#include "cli/run_loop_app.h"

#include "core/common/file_error_text.h"
#include "core/common/program_message.h"
#include "core/formats/save_paths.h"
#include "core/realtime/fallback_journal.h"
#include "core/saving/fallback_save_places.h"
#include "core/saving/journal_recovery.h"
#include "core/saving/save_target.h"
#include "core/saving/series_names.h"
#include "core/session/live_session.h"
#include "core/session/recording_files.h"
#include "core/storage/atomic_file.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/files/user_folders_qt.h"
#include "qt/meter/meter_link_qt.h"

#include <optional>
#include <system_error>
#include <vector>

namespace quelm::cli {

namespace {

QString description() {
    return QString(
               "Records as Run does: at the first frame the store starts afresh, a sample is "
               "committed at every tick of the sample rate, the link is kept alive and watched. "
               "Recording ends after COUNT samples (or after the samples that cover the "
               "--duration at the rate), when the link is lost, or at SIGINT, SIGTERM or SIGHUP "
               "(the terminal closing), each unless it was ignored when record started: under "
               "nohup, SIGHUP leaves it recording. Then FILE (\".RavDat\" appended when it has "
               "no extension) and its text export are "
               "saved exactly as Save writes them, with the Y scale at its default (%1 per "
               "division, offset %2). Nothing is written when no sample was recorded.\n\n"
               "With --split N the recording goes on over numbered files FILE-0001.RavDat, "
               "FILE-0002.RavDat, ... (FILE less its \".RavDat\"; the numbers go on after those "
               "of such files already in the folder), each saved with its export once it holds N "
               "samples, and starting at the time of its own first sample. A COUNT above %3, or "
               "0 for until stopped, does the same with N = %3. Then a lost link does not end "
               "the recording: the current file is saved, and once the meter answers again the "
               "recording goes on in the next file, whose start shows the gap (which does not "
               "count "
               "toward COUNT).\n\n"
               "FILE (the first numbered file) is checked before recording starts: a folder that "
               "is missing or cannot be written, or a name that is a folder or a read-only file, "
               "is refused at once. Should a file still fail when it is saved, it is saved under "
               "the same name (with \" (2)\" and so on when taken) in the first of its folder, "
               "~/.local/state/quelm, ~/.local/share/quelm, the home folder and the temporary "
               "folder that takes it, and standard error says where. FILE is replaced only when "
               "it was there when the recording began; any other name is only taken while it is "
               "free, so two recordings never replace each other's files: a name another "
               "program took meanwhile goes to the next free copy or, in a series, after the "
               "series' files. A finished file is written while the next one records. While "
               "recording, every sample is journaled and flushed to the disk in a "
               "\"quelm-recording-...quelm-journal\" file in FILE's folder (when that disk "
               "fills, in the first of the places above that takes it), so that a crash, a "
               "kill or a power loss costs at most the sample being written. Each file's "
               "journal is removed once the file is saved. A journal an earlier record of FILE "
               "left behind is saved first, where it was meant to go (FILE itself as "
               "\"FILE (2).RavDat\"), and said so; \"quelm-cli recover\" does the same for any "
               "folder. Standard error gets a line for every file saved "
               "(its samples, its name and its start) and, when it is a terminal, one line "
               "rewritten at every sample (the samples, the file, the time since the first "
               "sample, the newest values); --quiet leaves only what went wrong.\n\n"
               "Exit status: 0 when COUNT samples (until stopped: any sample) were saved where "
               "they were meant to go; 1 when fewer were saved, nothing was recorded, FILE was "
               "refused, or a file had to be saved elsewhere; 2 for usage errors.")
        .arg(YScale{}.yGain)
        .arg(YScale{}.yOffset)
        .arg(RecordingFiles::kMostSamplesPerFile);
}

struct RecordRequest {
    MeterSource source;
    int rateSeconds = 0;
    int count = 0; // 0 for until stopped
    // Set for a recording over numbered files.
    std::optional<int> samplesPerFile;
    RecordProgress::Detail detail = RecordProgress::Detail::Everything;
    std::filesystem::path output; // FILE as given
};

class RecordOptions {
public:
    explicit RecordOptions(CommandLine& line)
        : source_(line, "Record a virtual meter of its own.") {
        for (const QCommandLineOption* option :
             {&rate_, &count_, &duration_, &split_, &out_, &quiet_}) {
            line.addOption(*option);
        }
    }

    Result<RecordRequest> read(const CommandLine& line) const {
        const Result<MeterSource> source = source_.read(line);
        if (!source) {
            return source.status();
        }
        if (const Status given = line.require({rate_, out_}); !given) {
            return given;
        }
        const Result<int> rate = sampleRateSeconds(line.value(rate_));
        if (!rate) {
            return rate.status();
        }
        const Result<int> count = samplesToRecord(line, rate.value());
        if (!count) {
            return count.status();
        }
        std::optional<int> perFile;
        if (line.isSet(split_)) {
            const Result<int> split = samplesPerFile(line.value(split_));
            if (!split) {
                return split.status();
            }
            perFile = split.value();
        } else if (!RecordingFiles::fitsOneFile(count.value())) {
            perFile = RecordingFiles::kMostSamplesPerFile;
        }
        return RecordRequest{
            .source = source.value(),
            .rateSeconds = rate.value(),
            .count = count.value(),
            .samplesPerFile = perFile,
            .detail = line.isSet(quiet_) ? RecordProgress::Detail::ErrorsOnly
                                         : RecordProgress::Detail::Everything,
            .output = toFilesystemPath(line.value(out_)),
        };
    }

private:
    // --count, or the samples that cover --duration: one of them.
    Result<int> samplesToRecord(const CommandLine& line, int rateSeconds) const {
        if (line.isSet(count_) == line.isSet(duration_)) {
            return Status::failure("Give one of --count or --duration.");
        }
        if (line.isSet(count_)) {
            return sampleCount(line.value(count_));
        }
        const Result<std::chrono::seconds> duration = recordingDuration(line.value(duration_));
        if (!duration) {
            return duration.status();
        }
        return samplesCovering(duration.value(), rateSeconds);
    }

    MeterSourceOptions source_;
    QCommandLineOption rate_ = sampleRateOption();
    QCommandLineOption count_ = sampleCountOption();
    QCommandLineOption duration_ = recordingDurationOption();
    QCommandLineOption split_ = samplesPerFileOption();
    QCommandLineOption out_ = outputOption("The data file to save.", "FILE");
    QCommandLineOption quiet_{"quiet", "Tell only what went wrong."};
};

// The names in a folder; none when it cannot be read (it is refused before recording).
std::vector<std::filesystem::path> namesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> names;
    std::error_code unreadable;
    for (std::filesystem::directory_iterator entry(folder, unreadable), end;
         !unreadable && entry != end; entry.increment(unreadable)) {
        names.push_back(entry->path().filename());
    }
    return names;
}

RecordingFiles recordingFiles(const RecordRequest& request) {
    if (!request.samplesPerFile) {
        return RecordingFiles::oneFile(withDefaultExtension(request.output), request.count);
    }
    return RecordingFiles::numbered(
        request.output, *request.samplesPerFile, request.count,
        seriesNumberAfterTaken(request.output, namesIn(folderOf(request.output))));
}

// Whether a journal left behind was meant for FILE: FILE itself, or a file of its series.
bool meantFor(const std::filesystem::path& destination, const std::filesystem::path& file,
              bool numbered) {
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ignored);
    if (!numbered) {
        return destination == absolute;
    }
    const auto part = seriesPartOf(destination);
    return part && seriesPartPath(absolute, part->number) == destination;
}

// Journals an earlier recording of FILE left behind (a crash, a kill, a power loss) are
// saved first, so nothing of them is lost: a numbered file under its number (or the next
// free one) before this recording numbers on after it; FILE itself as its first free copy,
// "FILE (2).RavDat" on, for FILE is this recording's. Said on standard error.
void recoverLeftBehind(const RecordRequest& request,
                       const std::vector<std::filesystem::path>& places, RecordProgress& progress) {
    const bool numbered = request.samplesPerFile.has_value();
    const std::filesystem::path file =
        numbered ? request.output : withDefaultExtension(request.output);
    const CandidateNames laterCopies =
        [copies = copiesOf(file.filename())](const std::filesystem::path& folder, int attempt) {
            return copies(folder, attempt + 1);
        };
    for (const std::filesystem::path& folder : places) {
        for (const std::filesystem::path& journal : interruptedJournals(folder)) {
            const JournalReadResult read = readJournal(journal);
            if (read.destination.empty() || !meantFor(read.destination, file, numbered)) {
                continue;
            }
            // Beside FILE, or, when that does not take it, beside the journal.
            std::vector<std::filesystem::path> where{places.front()};
            if (folder != places.front()) {
                where.push_back(folder);
            }
            const JournalRecovery recovery = numbered ? recoverJournal(journal, where)
                                                      : recoverJournal(journal, where, laterCopies);
            if (!recovery.savedAs.empty()) {
                progress.error("an earlier recording of " + pathText(file) +
                               " was interrupted; its journal " + pathText(journal) +
                               " is saved as " + pathText(recovery.savedAs));
            }
            if (!recovery.reason.empty()) {
                progress.error(recovery.reason);
            }
        }
    }
}

int record(const RecordRequest& request) {
    const std::filesystem::path folder = folderOf(request.output);
    const std::vector<std::filesystem::path> places = fallbackSavePlaces(folder, userFolders());
    RecordProgress progress(request.detail);
    // A file found at the start was named by the user to be replaced; any other name is
    // only claimed while free, so two recordings never replace each other's files.
    const std::filesystem::path single = withDefaultExtension(request.output);
    std::error_code ignored;
    const Recorder::Saving saving{
        .replaceFile =
            !request.samplesPerFile && (std::filesystem::exists(single, ignored) ||
                                        std::filesystem::exists(exportPathFor(single), ignored)),
        .places = places,
    };
    // Temporary files of a save that was killed midway go; a save in flight holds its own.
    removeStaleTemporaryFiles(request.output, kAbandonedTemporaryAge);
    recoverLeftBehind(request, places, progress);
    RecordingFiles files = recordingFiles(request);
    // Refused before the first sample: a long recording must not end in a file that
    // could never have been written.
    if (const Status target = checkSaveTarget(files.current()); !target) {
        printMessage(kProgramName, "record", target.reason() + " Nothing was recorded.");
        return kExitFailure;
    }
    catchStopSignals(); // before the virtual meter makes its device link
    const Result<StartedMeterSource> source = startMeterSource(request.source);
    if (!source) {
        printMessage(kProgramName, "record", source.reason());
        return kExitFailure;
    }
    // Beside FILE, so that a recording killed midway is recovered where it was meant to go;
    // when that disk fills, in the places its saves fall back to.
    FallbackJournal journal(places);
    // The Y scale stays at its default; the alarms are judged against the default limits.
    LiveSession session([] { return AlarmLimits{}; }, &journal);
    Recorder recorder(session, journal, std::move(files), saving, request.rateSeconds, progress);
    MeterLinkQt driver(source->link, session.reading());
    driver.session().addListener(recorder);
    QObject::connect(&driver.comm(), &CMSComm::openFailed,
                     [&progress](const Status& failure) { progress.error(failure.reason()); });
    driver.start();
    runUntilDoneOrInterrupted(std::nullopt);
    driver.stop();
    return recorder.finish();
}

} // namespace

ParsedCommand parseRecord(const QStringList& arguments) {
    CommandLine line("record", description());
    const RecordOptions options(line);
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    const Result<RecordRequest> request = options.read(line);
    if (!request) {
        return ParsedCommand::ended(line.usageError(request.status()));
    }
    return ParsedCommand::ready([request = request.value()] { return record(request); });
}

} // namespace quelm::cli
