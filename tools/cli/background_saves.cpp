/*
 * save() queues a job under the mutex, wakes the worker, counts it as outstanding and starts the
 * polling timer. The worker takes jobs one at a time and runs the save with the lock released. It
 * then queues the outcome and signals idle_. deliver(), run by that timer or by finishAll(), takes
 * outcomes off the queue one by one and calls their callbacks outside the lock. It stops the timer
 * once the outstanding count reaches zero.
 */
#include "cli/background_saves.h"

#include <chrono>

namespace quelm::cli {

namespace {

// How often the owner's thread looks for a finished save while one is outstanding: a save
// takes tens of milliseconds at best, and nothing waits on its word.
constexpr std::chrono::milliseconds kLookEvery{50};

} // namespace

BackgroundSaves::BackgroundSaves(SaveFunction saveFile)
    : saveFile_(std::move(saveFile)), worker_([this](const std::stop_token& stop) { work(stop); }) {
    QObject::connect(&lookForFinished_, &QTimer::timeout, [this] { deliver(); });
}

BackgroundSaves::~BackgroundSaves() {
    {
        std::unique_lock lock(mutex_);
        // The wait lasts until no job is queued and none is running. Outcomes still in finished_
        // are dropped without their callbacks.
        idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
    }
    // The stop request wakes the worker's stop-aware wait, which then returns false and ends its
    // loop.
    worker_.request_stop();
    worker_.join();
}

void BackgroundSaves::save(RecordingFileSave save, Recording recording, Done done) {
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back({std::move(save), std::move(recording), std::move(done)});
    }
    wake_.notify_one();
    // outstanding_ is touched only on the owner's thread, so it needs no lock.
    ++outstanding_;
    lookForFinished_.start(kLookEvery);
}

void BackgroundSaves::finishAll() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
    }
    deliver();
}

void BackgroundSaves::work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    // The wait returns false only when a stop is requested and the queue is empty, so jobs queued
    // before a stop still run.
    while (wake_.wait(lock, stop, [this] { return !waiting_.empty(); })) {
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        // busy_ covers a job that has left the queue but not finished; without it, an empty queue
        // would look idle mid-save.
        busy_ = true;
        lock.unlock();
        SavedRecordingFile saved = saveFile_(job.save, job.recording);
        lock.lock();
        finished_.push_back({std::move(saved), std::move(job.done)});
        busy_ = false;
        idle_.notify_all();
    }
}

void BackgroundSaves::deliver() {
    while (true) {
        Finished next;
        {
            const std::lock_guard lock(mutex_);
            if (finished_.empty()) {
                return;
            }
            next = std::move(finished_.front());
            finished_.pop_front();
        }
        if (--outstanding_ == 0) {
            lookForFinished_.stop();
        }
        // The callback runs without the lock, so it may call save() again without deadlocking.
        next.done(next.saved);
    }
}

} // namespace quelm::cli
