#include "cli/recorder.h"

#include "cli/commands.h"

#include "core/common/file_error_text.h"
#include "core/common/local_time.h"
#include "core/files/fallback_save_places.h"
#include "core/files/save_command.h"
#include "core/files/save_paths.h"
#include "core/files/unattended_save.h"
#include "qt/files/user_folders_qt.h"

#include <QCoreApplication>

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

Recorder::Recorder(LiveSession& session, const LiveJournal& journal, RecordingFiles files,
                   int rateSeconds, RecordProgress& progress, int timerMsPerSecond)
    : session_(session), control_(session.recording()), journal_(journal), files_(std::move(files)),
      prompts_(rateSeconds), progress_(progress), timerMsPerSecond_(timerMsPerSecond) {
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
    const int before = store.sampleCount;
    control_.sampleTimerTick();
    if (store.sampleCount == before) {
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
        // Saved within this tick, and the store goes on without a new Run: the timer keeps
        // its beat, so the next sample is neither lost nor taken twice.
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

// A journal that cannot be written does not stop the recording; the user is told once,
// and each later commit tries again.
void Recorder::keepJournal() {
    const Status kept = session_.keepJournal();
    if (!kept && !journalFailureShown_) {
        journalFailureShown_ = true;
        progress_.error(kept.reason() + " Recording goes on without it.");
    }
}

void Recorder::closeFile() {
    const Recording recording = session_.snapshot();
    const std::filesystem::path dataPath = files_.current();
    unsaved_ = false;
    files_.nextFile();
    if (const Status saved = writeRecordingFiles(dataPath, recording); !saved) {
        progress_.error(saved.reason());
        saveElsewhere(dataPath, recording);
        return;
    }
    discardJournal();
    progress_.note("saved " + samplesText(recording.samples.size()) + " to " + dataPath.string() +
                   " and " + exportPathFor(dataPath).string() + " (started " +
                   formatLocalTime(recording.start.seconds, kDateClockFormat) + ")");
}

// The file could not be written under its name: it goes, under the same name, to the first
// of its folder and the user's own folders that takes it. Saved nowhere, it stays in its
// journal.
void Recorder::saveElsewhere(const std::filesystem::path& dataPath, const Recording& recording) {
    misplaced_ = true;
    UnattendedSaveReport report;
    const Status saved = saveInFirstFreePlace(fallbackSavePlaces(folderOf(dataPath), userFolders()),
                                              dataPath.filename(), recording, report);
    if (!saved) {
        progress_.error(saved.reason());
        if (!journal_.path().empty()) {
            progress_.error("the recording stays in its journal " + pathText(journal_.path()) +
                            "; quelm-cli recover " + pathText(journal_.folder()) + " saves it");
        }
        return;
    }
    discardJournal();
    for (const std::string& reason : report.passedOver) {
        progress_.error(reason);
    }
    progress_.error("saved " + samplesText(recording.samples.size()) + " to " +
                    pathText(report.savedAs) + " and " + pathText(exportPathFor(report.savedAs)) +
                    " instead");
}

// The file is saved, so its journal goes.
void Recorder::discardJournal() {
    if (const Status discarded = session_.discardJournal(); !discarded) {
        progress_.error(discarded.reason());
    }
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
    } else if (files_.recorded() == 0) {
        progress_.error("nothing was recorded; " + files_.current().string() + " was not written");
        return kExitFailure;
    }
    const bool complete = files_.target() == 0 || files_.targetReached();
    return complete && !misplaced_ ? kExitOk : kExitFailure;
}

} // namespace quelm::cli
