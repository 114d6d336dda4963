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
    std::error_code noWorkingFolder;
    const std::filesystem::path absolute = std::filesystem::absolute(dataPath, noWorkingFolder);
    return (noWorkingFolder ? dataPath : absolute).parent_path();
}

Recorder::Recorder(LiveSession& session, FallbackJournal& journal, RecordingFiles files,
                   Saving saving, int rateSeconds, RecordProgress& progress, int timerMsPerSecond)
    : session_(session), control_(session.recording()), journal_(journal), files_(std::move(files)),
      saving_(std::move(saving)), prompts_(rateSeconds), progress_(progress),
      timerMsPerSecond_(timerMsPerSecond) {
    nameJournalDestination();
    QObject::connect(&sampleTimer_, &QTimer::timeout, [this] { sampleTick(); });
    tickPhase_.setSingleShot(true);
    QObject::connect(&tickPhase_, &QTimer::timeout,
                     [this] { sampleTimer_.start(samplePeriodMs_); });
}

void Recorder::frameDecoded(std::span<const std::uint8_t>, const MeterReading&) {
    if (ran_ || !control_.runEnabled()) {
        return;
    }
    ran_ = true;
    control_.run(prompts_);
    if (const auto periodMs = control_.takeTimerRearm()) {
        samplePeriodMs_ = *periodMs / RecordingControl::kMillisecondsPerSecond * timerMsPerSecond_;
        tickPhase_.start(timerMsPerSecond_ / 2);
    }
    if (waitingForMeter_) {
        waitingForMeter_ = false;
        const std::string news = everRan_ ? "the meter is back" : "the meter answers";
        progress_.note(news + "; recording into " + pathText(files_.current()));
    }
    everRan_ = true;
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
    ran_ = false; // the next frame carries out Run again: a fresh store, the next file
    stopSampleTimer();
    if (unsaved_) {
        closeFile();
    }
    progress_.note(everRan_ ? "the meter stopped answering; waiting for it to come back"
                            : "the meter does not answer; waiting for it");
}

void Recorder::stopSampleTimer() {
    tickPhase_.stop();
    sampleTimer_.stop();
}

void Recorder::sampleTick() {
    const LiveSampleStore& store = control_.store();
    if (!control_.sampleTimerTick()) {
        return;
    }
    unsaved_ = true;
    // Journaled before it is shown: a sample seen on the screen survives a kill.
    keepJournal();
    if (files_.recorded() == 0) {
        firstSampleTime_ = store.startTime;
    }
    const RecordingFiles::Next next = files_.committed(store.sampleCount);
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
    const int newest = store.sampleCount - 1;
    const std::int64_t period = store.samplePeriodMs / RecordingControl::kMillisecondsPerSecond;
    progress_.sample({
        .recorded = files_.recorded(),
        .target = files_.target(),
        .file = files_.current(),
        .secondsSinceFirst = store.startTime + newest * period - firstSampleTime_,
        .values = store.sampleAt(newest),
        .units = session_.reading().state().units,
    });
}

// A journal that no place takes does not stop the recording; the user is told once, and
// each later commit tries again. A journal that moves to another place is said each time.
void Recorder::keepJournal() {
    const Status kept = session_.keepJournal();
    for (const std::string& move : journal_.takeMoves()) {
        progress_.error(move);
    }
    if (!kept && !journalFailureShown_) {
        journalFailureShown_ = true;
        progress_.error(kept.reason() + " Recording goes on without it.");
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
    auto journal = std::make_shared<JournalWriter>(journal_.handOver());
    unsaved_ = false;
    files_.nextFile();
    nameJournalDestination();
    Recording recording = session_.snapshot();
    saves_.save(std::move(save), recording,
                [this, meant, recording, journal](const SavedRecordingFile& saved) {
                    fileSaved(meant, recording, *journal, saved);
                });
}

void Recorder::fileSaved(const std::filesystem::path& meant, const Recording& recording,
                         JournalWriter& journal, const SavedRecordingFile& saved) {
    const std::filesystem::path& savedAs = saved.report.savedAs;
    if (!saved.status) {
        misplaced_ = true;
        progress_.error(saved.status.reason());
        if (journal.isOpen()) {
            progress_.error("the recording stays in its journal " + pathText(journal.path()) +
                            "; quelm-cli recover " + pathText(journal.path().parent_path()) +
                            " saves it");
        }
        journal.close();
        return;
    }
    if (const Status discarded = journal.discard(); !discarded) {
        progress_.error(discarded.reason());
    }
    for (const std::string& reason : saved.report.passedOver) {
        progress_.error(reason);
    }
    const std::string files = samplesText(recording.samples.size()) + " to " + pathText(savedAs) +
                              " and " + pathText(exportPathFor(savedAs));
    if (const auto part = seriesPartOf(savedAs); part && files_.isNumbered()) {
        files_.savedAsNumber(part->number);
        nameJournalDestination();
    }
    const bool inItsFolder = savedAs.parent_path() == folderOf(meant);
    if (inItsFolder && (files_.isNumbered() || savedAs.filename() == meant.filename())) {
        progress_.note("saved " + files + " (started " +
                       formatLocalTime(recording.start.seconds, kDateClockFormat) + ")");
        return;
    }
    misplaced_ = true;
    if (inItsFolder) {
        progress_.error(pathText(meant) + " was taken by another program meanwhile; nothing "
                                          "there was replaced");
    }
    progress_.error("saved " + files + " instead");
}

void Recorder::end(End reason) {
    if (end_ != End::NotYet) {
        return;
    }
    end_ = reason;
    stopSampleTimer();
    control_.stop();
    QCoreApplication::quit();
}

int Recorder::finish() {
    stopSampleTimer();
    progress_.finish();
    if (end_ == End::LinkLost) {
        progress_.error("the meter stopped answering");
    }
    if (unsaved_) {
        closeFile();
    }
    saves_.finishAll();
    if (files_.recorded() == 0) {
        progress_.error("nothing was recorded; " + files_.current().string() + " was not written");
        return kExitFailure;
    }
    const bool complete = files_.target() == 0 || files_.targetReached();
    return complete && !misplaced_ ? kExitOk : kExitFailure;
}

} // namespace quelm::cli
