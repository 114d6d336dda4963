// `quelm-cli record --split` through the objects the command builds, against the virtual
// meter, with a disk the test holds: a finished file that takes its time on its way to the
// disk (a slow SD card, a USB stick, a network folder) neither stops the recording nor
// shifts it, and every sample lands in its file once.

#include "cli/commands.h"
#include "cli/record_progress.h"
#include "cli/recorder.h"

#include "core/formats/data_file.h"
#include "core/formats/recording_journal.h"
#include "core/realtime/fallback_journal.h"
#include "core/session/live_session.h"
#include "core/session/recording_files.h"
#include "qt/meter/meter_link_qt.h"

#include "support/qt_spin.h"
#include "support/temp_dir.h"
#include "virtual_meter/pty_meter_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>

namespace quelm::cli {
namespace {

using namespace std::chrono_literals;

constexpr int kFramePeriodMs = 1;
constexpr std::chrono::milliseconds kTimerSecond{2};
constexpr int kSamplesPerFile = 20;
constexpr int kFiles = 3;
constexpr auto kPatience = 30s;

// Every committed sample, as the store held it.
class Commits final : public RecordingObserver {
public:
    explicit Commits(const LiveSampleStore& store) : store_(store) {}
    void onSampleCommitted() override {
        samples.push_back(store_.sampleAt(store_.sampleCount() - 1));
    }

    std::vector<ChannelValues> samples;

private:
    const LiveSampleStore& store_;
};

// The first save waits until the test lets it go on, as a disk that takes its time.
class HeldDisk {
public:
    SavedRecordingFile save(const RecordingFileSave& file, const Recording& recording) {
        {
            std::unique_lock lock(mutex_);
            if (saves_++ == 0) {
                released_.wait_for(lock, kPatience, [this] { return free_; });
            }
        }
        return saveRecordingFile(file, recording);
    }
    void release() {
        {
            const std::lock_guard lock(mutex_);
            free_ = true;
        }
        released_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    int saves_ = 0;
    bool free_ = false;
};

TEST(RecordCuts, AFileHeldOnItsWayToTheDiskNeitherStopsNorShiftsTheRecording) {
    test::qtApp();
    const test::TempDir dir;
    vmeter::PtyMeterServer meter(vmeter::PtyMeterServer::Options{.periodMs = kFramePeriodMs});
    ASSERT_TRUE(meter.start().ok());
    HeldDisk disk;
    MeterLinkOptions link;
    link.device = meter.devicePath();

    // As `record --rate 1 --count 60 --split 20` builds it, on the held disk.
    FallbackJournal journal({dir.path()});
    LiveSession session([] { return AlarmLimits{}; }, &journal);
    Commits commits(session.store());
    session.recording().addObserver(commits);
    RecordProgress progress(RecordProgress::Detail::ErrorsOnly);
    Recorder recorder(
        session, journal,
        RecordingFiles::numbered(dir.path() / "run", kSamplesPerFile, kSamplesPerFile * kFiles,
                                 kSeriesFirstNumber),
        Recorder::Saving{
            .places = {dir.path()},
            .saveFile = [&disk](const RecordingFileSave& file,
                                const Recording& recording) { return disk.save(file, recording); }},
        1, progress, kTimerSecond);
    MeterLinkQt driver(link, session.reading());
    driver.session().addListener(recorder);
    driver.start();

    // The first file is held on its way to the disk while the second fills up.
    const bool wentOn = test::spinUntil(
        [&] { return commits.samples.size() >= std::size_t{2 * kSamplesPerFile}; }, kPatience);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "run-0001.RavDat"));
    disk.release();
    ASSERT_TRUE(wentOn) << "the recording stood still at " << commits.samples.size()
                        << " samples while its first file was saved";
    // The recorder ends the loop once the last file is due.
    QTimer::singleShot(kPatience, [] { QCoreApplication::exit(kExitFailure); });
    ASSERT_EQ(QCoreApplication::exec(), kExitOk);
    driver.stop();
    EXPECT_EQ(recorder.finish(), kExitOk);

    // Each file holds its samples, in order, and starts where the one before ended.
    std::vector<ChannelValues> inFiles;
    std::optional<CalendarTime> nextStart;
    for (int number = 1; number <= kFiles; ++number) {
        const Result<Recording> saved = readDataFile(seriesPartPath(dir.path() / "run", number));
        ASSERT_TRUE(saved.ok()) << saved.reason();
        EXPECT_EQ(saved->sampleCount(), kSamplesPerFile);
        if (nextStart) {
            EXPECT_EQ(saved->start.seconds, *nextStart) << "file " << number;
        }
        nextStart = saved->start.seconds + saved->sampleCount() * saved->sampleRate;
        inFiles.insert(inFiles.end(), saved->samples.begin(), saved->samples.end());
    }
    EXPECT_TRUE(inFiles == commits.samples);
    EXPECT_TRUE(journalFiles(dir.path()).empty()) << "each file's journal went once it was saved";
}

} // namespace
} // namespace quelm::cli
