#pragma once
// The recording of `quelm-cli record`: Run at the first frame, a sample committed at every
// tick of the sample timer that finds a new reading, journaled at once, and each data file
// saved with its export as Save writes them: when it is full, when the recording is done or
// stopped, and, for a recording over numbered files, when the meter goes away. Such a
// recording then waits for the meter to come back (the link's watchdog reopens the port)
// and goes on in the next file; one over a single file ends with the lost link.
//
// A file is saved on a thread of its own (background_saves.h) while the next one records,
// and its journal goes only once it is saved. A name the recording did not find at its
// start is never replaced: when another program takes it meanwhile, the file goes to the
// next free name (FILE (2).RavDat) or, in a series, the next free number.

#include "cli/background_saves.h"
#include "cli/record_progress.h"

#include "core/meter/meter_session.h"
#include "core/realtime/fallback_journal.h"
#include "core/realtime/recording_control.h"
#include "core/session/live_session.h"
#include "core/session/recording_files.h"
#include "core/session/recording_release.h"
#include "core/session/run_at_first_frame.h"

#include <QTimer>

#include <filesystem>

namespace quelm::cli {

// FILE's folder, made absolute so that a FILE named without a folder has one too.
std::filesystem::path folderOf(const std::filesystem::path& dataPath);

class Recorder final : public SessionListener {
public:
    // How the files are saved.
    struct Saving {
        // FILE stood there when the recording began: it is replaced (one file only).
        bool replaceFile = false;
        // FILE's folder first, then the places a save falls back to.
        std::vector<std::filesystem::path> places;
        BackgroundSaves::SaveFunction saveFile = saveRecordingFile;
    };

    // The journal is the session's; the files say where the samples go and when it ends.
    // The sample timer ticks every `timerSecond` for each second of the rate; a test that
    // records thousands of samples in seconds shortens it (the files still carry the rate
    // given).
    Recorder(LiveSession& session, FallbackJournal& journal, RecordingFiles files, Saving saving,
             int rateSeconds, RecordProgress& progress,
             std::chrono::milliseconds timerSecond = std::chrono::seconds{1});

    void frameDecoded(std::span<const std::uint8_t> bytes, const MeterReading& reading) override;
    void linkLost() override;

    // Once the event loop has ended (done, a lost link or a stop signal): saves what the
    // current file holds. The exit status: 0 when every sample asked for was saved where
    // it was meant to go (for until stopped, when any was), otherwise 1.
    int finish();

private:
    enum class End { NotYet, Counted, LinkLost };

    void ran();
    void sampleTick();
    void stopSampleTimer();
    void sayJournalNews(const JournalNews& news);
    void showProgress();
    // Hands the current file to the saves, with its journal; later samples go to the next.
    void closeFile();
    // What became of a file handed to the saves.
    void fileSaved(const std::filesystem::path& meant, const Recording& recording,
                   const ReleaseOutcome& released);
    void nameJournalDestination();
    void end(End reason);

    LiveSession& session_;
    RecordingControl& control_;
    FallbackJournal& journal_;
    RecordingFiles files_;
    Saving saving_;
    // Run is carried out at the first frame, and again when the meter comes back.
    RunAtFirstFrame runAtFirstFrame_;
    RecordProgress& progress_;
    QTimer sampleTimer_;
    // Starts the sample timer half a second (half a frame) after the frame that carried out
    // Run, so that its ticks fall between the meter's frames, one a second, rather than on
    // them: a tick on a frame takes it or not by a hair, and a frame that comes a little
    // late is then replaced by the next one before any tick takes it.
    QTimer tickPhase_;
    std::chrono::milliseconds timerSecond_;
    std::chrono::milliseconds samplePeriod_{0};
    bool waitingForMeter_ = false;
    // The meter had answered before the wait began.
    bool meterWasThere_ = false;
    // Samples were committed to the current file since it was last saved.
    bool unsaved_ = false;
    // A file could not be saved where it was meant to go.
    bool misplaced_ = false;
    CalendarTime firstSampleTime_ = 0;
    End end_ = End::NotYet;
    // Last: its thread ends before what the saves report to goes.
    BackgroundSaves saves_{saving_.saveFile};
};

} // namespace quelm::cli
