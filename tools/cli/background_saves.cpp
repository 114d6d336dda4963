#include "cli/background_saves.h"

#include <QMetaObject>

namespace quelm::cli {

BackgroundSaves::BackgroundSaves(SaveFunction saveFile)
    : saveFile_(std::move(saveFile)), worker_([this](const std::stop_token& stop) { work(stop); }) {
}

BackgroundSaves::~BackgroundSaves() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
    }
    worker_.request_stop();
    worker_.join();
}

void BackgroundSaves::save(RecordingFileSave save, Recording recording, Done done) {
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back({std::move(save), std::move(recording), std::move(done)});
    }
    wake_.notify_one();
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
    while (wake_.wait(lock, stop, [this] { return !waiting_.empty(); })) {
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        busy_ = true;
        lock.unlock();
        SavedRecordingFile saved = saveFile_(job.save, job.recording);
        lock.lock();
        finished_.push_back({std::move(saved), std::move(job.done)});
        busy_ = false;
        QMetaObject::invokeMethod(
            &owner_, [this] { deliver(); }, Qt::QueuedConnection);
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
        next.done(next.saved);
    }
}

} // namespace quelm::cli
