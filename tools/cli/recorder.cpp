/*
 * Drives a recording: RunAtFirstFrame gives a fresh store at the first frame, then ran() starts a
 * single-shot phase timer that in turn starts the periodic sample timer. Each sampleTick commits a
 * sample, shows progress and lets RecordingFiles decide whether to keep recording, close the file
 * and go on in a fresh store, or end. closeFile hands the recording and its journal to the
 * background saves and moves the files and the journal's destination on to the next file, and
 * fileSaved reports what each save did. A lost link ends a single-file recording, but a numbered
 * one closes its file and waits for the next Run. finish runs after the event loop, saves what is
 * left and works out the exit status.
 */
#include "cli/recorder.h"

#include "cli/commands.h"

#include "core/common/file_error_text.h"
#include "core/common/local_time.h"
#include "core/formats/save_paths.h"
#include "core/saving/series_names.h"

#include <QCoreApplication>

#include <memory>
#include <system_error>

namespace quelm::cli {

namespace {

std::string samplesText(std::size_t samples) {
    return std::to_string(samples) + (samples == 1 ? " sample" : " samples");
}

} // namespace

std::filesystem::path folderOf(const std::filesystem::path& dataPath) {
    // When there is no working folder the path stays as given, so a bare "out.RavDat" then has an
    // empty folder; otherwise, in /data, it gives /data.
    std::error_code noWorkingFolder;
    const std::filesystem::path absolute = std::filesystem::absolute(dataPath, noWorkingFolder);
    return (noWorkingFolder ? dataPath : absolute).parent_path();
}

Recorder::Recorder(LiveSession& session, FallbackJournal& journal, RecordingFiles files,
                   Saving saving, int rateSeconds, RecordProgress& progress,
                   std::chrono::milliseconds timerSecond)
    : session_(session), control_(session.recording()), journal_(journal), files_(std::move(files)),
      saving_(std::move(saving)), runAtFirstFrame_(control_, rateSeconds, [this] { ran(); }),
      progress_(progress), timerSecond_(timerSecond) {
    // Named before the first sample, so every sample journaled already points at the first file.
    nameJournalDestination();
    QObject::connect(&sampleTimer_, &QTimer::timeout, [this] { sampleTick(); });
    tickPhase_.setSingleShot(true);
    // Fires once, half a timer second after Run, and only then starts the periodic timer, which
    // keeps its beat from there on.
    QObject::connect(&tickPhase_, &QTimer::timeout, [this] { sampleTimer_.start(samplePeriod_); });
}

void Recorder::frameDecoded(std::span<const std::uint8_t> bytes, const MeterReading& reading) {
    runAtFirstFrame_.frameDecoded(bytes, reading);
}

void Recorder::ran() {
    // No graph is painted here: the timer starts at once, on its own phase.
    if (control_.graphPainted()) {
        // Rate seconds times the timer second: a rate of 5 gives 5000 ms by default, or 50 ms with
        // a 10 ms timer second.
        samplePeriod_ = control_.store().samplePeriod().count() * timerSecond_;
        tickPhase_.start(timerSecond_ / 2);
    }
    // Only a Run that ends a wait is told; the first Run of a recording that never waited says
    // nothing.
    if (waitingForMeter_) {
        waitingForMeter_ = false;
        const std::string news = meterWasThere_ ? "the meter is back" : "the meter answers";
        progress_.note(news + "; recording into " + pathText(files_.current()));
    }
}

void Recorder::linkLost() {
    if (!files_.isNumbered()) {
        end(End::LinkLost);
        return;
    }
    // The watchdog says so at every period until the meter is back.
    if (waitingForMeter_) {
        return;
    }
    waitingForMeter_ = true;
    // Read before again() rearms Run for the next frame.
    meterWasThere_ = runAtFirstFrame_.everRan();
    runAtFirstFrame_.again(); // a fresh store at the next frame, for the next file
    stopSampleTimer();
    // Only a file with samples committed since its last save is handed over, so no empty file is
    // saved.
    if (unsaved_) {
        closeFile();
    }
    progress_.note(meterWasThere_ ? "the meter stopped answering; waiting for it to come back"
                                  : "the meter does not answer; waiting for it");
}

void Recorder::stopSampleTimer() {
    tickPhase_.stop();
    sampleTimer_.stop();
}

void Recorder::sampleTick() {
    const LiveSampleStore& store = control_.store();
    const SampleTick tick = session_.sampleTick();
    // No new reading at this tick: nothing is counted, journaled or shown.
    if (!tick.committed) {
        return;
    }
    unsaved_ = true;
    sayJournalNews(tick.journal);
    // Taken at the recording's first commit only, so the elapsed time shown runs on across files.
    if (files_.recorded() == 0) {
        firstSampleTime_ = store.startTime();
    }
    const RecordingFiles::Next next = files_.committed(store.sampleCount());
    showProgress();
    switch (next) {
    case RecordingFiles::Next::Record:
        break;
    case RecordingFiles::Next::NextFile:
        // Handed to the saves within this tick, and the store goes on without a new Run: the
        // timer keeps its beat, so the next sample is neither lost nor taken twice.
        closeFile();
        control_.continueInFreshStore();
        break;
    case RecordingFiles::Next::End:
        end(End::Counted);
        break;
    }
}

void Recorder::showProgress() {
    const LiveSampleStore& store = control_.store();
    // A committed tick leaves at least one sample, so the newest index is never below 0.
    const int newest = store.sampleCount() - 1;
    progress_.sample({
        .recorded = files_.recorded(),
        .target = files_.target(),
        .file = files_.current(),
        .secondsSinceFirst = store.sampleTime(newest) - firstSampleTime_,
        .values = store.sampleAt(newest),
        .units = session_.reading().state().units,
    });
}

// A journal that no place takes does not stop the recording, and each later commit tries
// again. A journal that moves to another place is said each time.
void Recorder::sayJournalNews(const JournalNews& news) {
    for (const std::string& move : news.moves) {
        progress_.error(move);
    }
    // Said once, when the journal starts failing, not at each later commit that fails too.
    if (news.startedFailing) {
        progress_.error(news.status.reason() + " Recording goes on without it.");
    }
}

// The journal names the file its samples are meant for, so that a recovery saves them there.
void Recorder::nameJournalDestination() {
    std::error_code noWorkingFolder;
    const std::filesystem::path current = files_.current();
    const std::filesystem::path absolute = std::filesystem::absolute(current, noWorkingFolder);
    journal_.setDestination(noWorkingFolder ? current : absolute);
}

void Recorder::closeFile() {
    const std::filesystem::path meant = files_.current();
    RecordingFileSave save{
        .meant = meant,
        .mayReplace = saving_.replaceFile,
        .names = files_.isNumbered() ? seriesNames(files_.given(), files_.number())
                                     : copiesOf(meant.filename()),
        .places = saving_.places,
    };
    // Its journal goes with it, to be removed once it is saved; the next file starts one.
    auto release = std::make_shared<RecordingRelease>(session_.handOver());
    // Cleared and moved on before the save starts, so the next tick's sample goes to the next
    // file.
    unsaved_ = false;
    files_.nextFile();
    nameJournalDestination();
    saves_.save(std::move(save), release->recording(),
                [this, meant, release](const SavedRecordingFile& saved) {
                    fileSaved(meant, release->recording(), release->finish(saved));
                });
}

void Recorder::fileSaved(const std::filesystem::path& meant, const Recording& recording,
                         const ReleaseOutcome& released) {
    const SavedRecordingFile& saved = released.saved;
    const std::filesystem::path& savedAs = saved.report.savedAs;
    // A failed save marks the run as failed and says which journal still holds the samples.
    if (!saved.status) {
        misplaced_ = true;
        progress_.error(saved.status.reason());
        if (!released.keptIn.empty()) {
            progress_.error("the recording stays in its journal " + pathText(released.keptIn) +
                            "; quelm-cli recover " + pathText(released.keptIn.parent_path()) +
                            " saves it");
        }
        return;
    }
    if (!released.journalRemoved) {
        progress_.error(released.journalRemoved.reason());
    }
    for (const std::string& reason : saved.report.passedOver) {
        progress_.error(reason);
    }
    const std::string files = samplesText(recording.samples.size()) + " to " + pathText(savedAs) +
                              " and " + pathText(exportPathFor(savedAs));
    // A save may land on a later number than planned; files_ learns it so that later files number
    // on after it, and the journal is renamed to match.
    if (const auto part = seriesPartOf(savedAs); part && files_.isNumbered()) {
        files_.savedAsNumber(part->number);
        nameJournalDestination();
    }
    // In its folder, any number of a series counts as meant; a single file must keep its own name.
    const bool inItsFolder = savedAs.parent_path() == folderOf(meant);
    if (inItsFolder && (files_.isNumbered() || savedAs.filename() == meant.filename())) {
        progress_.note("saved " + files + " (started " +
                       formatLocalTime(recording.start.seconds, kDateClockFormat) + ")");
        return;
    }
    misplaced_ = true;
    // Same folder but another name: the name was taken meanwhile and the next free copy was used.
    if (inItsFolder) {
        progress_.error(pathText(meant) + " was taken by another program meanwhile; nothing "
                                          "there was replaced");
    }
    progress_.error("saved " + files + " instead");
}

void Recorder::end(End reason) {
    // Only the first end counts; a later call, say a counted end after a lost link, changes
    // nothing.
    if (end_ != End::NotYet) {
        return;
    }
    end_ = reason;
    stopSampleTimer();
    control_.stop();
    // Ends the event loop, so that record() goes on to call finish().
    QCoreApplication::quit();
}

int Recorder::finish() {
    stopSampleTimer();
    // Ends the terminal's line first, so the messages below get lines of their own.
    progress_.finish();
    if (end_ == End::LinkLost) {
        progress_.error("the meter stopped answering");
    }
    if (unsaved_) {
        closeFile();
    }
    // misplaced_ is read only after finishAll, so what the saves reported by then counts toward
    // the status.
    saves_.finishAll();
    if (files_.recorded() == 0) {
        progress_.error("nothing was recorded; " + files_.current().string() + " was not written");
        return kExitFailure;
    }
    // COUNT 100 with the link lost after 60 samples: the target is not reached, so 1; until
    // stopped, any sample is enough.
    const bool complete = files_.target() == 0 || files_.targetReached();
    return complete && !misplaced_ ? kExitOk : kExitFailure;
}

} // namespace quelm::cli
