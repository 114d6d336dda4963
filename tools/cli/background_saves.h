#pragma once
// Saves run on a thread of their own, one after another in the order given, so that a slow
// disk (an SD card, a USB stick, a network folder) never holds the sample beat: frames are
// read and samples committed on time while a finished file is written. What each save did
// comes back to the thread that made this object, through its event loop, in the same order:
// while a save is outstanding, a timer there looks for finished ones. (Only the standard
// library's locks pass anything between the threads, so a thread checker sees all of it.)

#include "core/common/recording.h"
#include "core/saving/recording_file_save.h"

#include <QTimer>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quelm::cli {

class BackgroundSaves {
public:
    // Runs on the owner's thread with what the save did.
    using Done = std::function<void(const SavedRecordingFile&)>;
    // What saves a file: saveRecordingFile, or a test's stand-in for a slow disk.
    using SaveFunction =
        std::function<SavedRecordingFile(const RecordingFileSave&, const Recording&)>;

    explicit BackgroundSaves(SaveFunction saveFile = saveRecordingFile);
    // Finishes every save given, without telling anyone: call finishAll() first.
    ~BackgroundSaves();
    BackgroundSaves(const BackgroundSaves&) = delete;
    BackgroundSaves& operator=(const BackgroundSaves&) = delete;

    // Saves `recording` as `save` says, after every save given before.
    void save(RecordingFileSave save, Recording recording, Done done);
    // Waits for every save given so far and hands each outcome over now, in order: for the
    // end of a recording, when no event loop runs any more.
    void finishAll();

private:
    struct Job {
        RecordingFileSave save;
        Recording recording;
        Done done;
    };
    struct Finished {
        SavedRecordingFile saved;
        Done done;
    };

    void work(const std::stop_token& stop);
    // Hands over the outcomes that are there, on the owner's thread.
    void deliver();

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::deque<Job> waiting_;
    std::deque<Finished> finished_;
    bool busy_ = false;
    SaveFunction saveFile_;
    // On the owner's thread, running while saves are outstanding.
    QTimer lookForFinished_;
    int outstanding_ = 0;
    std::jthread worker_;
};

} // namespace quelm::cli
