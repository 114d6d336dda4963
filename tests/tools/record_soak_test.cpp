// `quelm-cli record` through the objects the command builds (the live session with its
// journal, the recorder, the link on a real pseudo-terminal) against the virtual meter.
// A soak in seconds: with a frame every millisecond and the sample timer at two, a full
// store of 5000 samples and more is recorded while garbage and split frames come all along
// and the meter vanishes once; what the files hold is compared with every sample committed
// and every reading decoded, and the file handles, threads and heap must not grow. And at
// the real pace of a frame and a sample a second, late frames are saved too.

#include "cli/commands.h"
#include "cli/record_progress.h"
#include "cli/recorder.h"

#include "core/formats/data_file.h"
#include "core/formats/recording_journal.h"
#include "core/formats/save_paths.h"
#include "core/realtime/fallback_journal.h"
#include "core/session/live_session.h"
#include "core/session/recording_files.h"
#include "qt/meter/meter_link_qt.h"

#include "support/qt_spin.h"
#include "support/temp_dir.h"
#include "virtual_meter/pty_meter_server.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include <malloc.h>

namespace quelm::cli {
namespace {

using namespace std::chrono_literals;

constexpr int kFramePeriodMs = 1;
constexpr std::chrono::milliseconds kTimerSecond{2};
// The meter vanishes once the first file holds this many samples; the second file then
// fills a whole store, and the third takes the rest.
constexpr int kSamplesBeforeVanish = 100;
constexpr int kSamplesAfterFullStore = 100;
constexpr int kTarget =
    kSamplesBeforeVanish + RecordingFiles::kMostSamplesPerFile + kSamplesAfterFullStore;
// A garbage frame and a split frame (each cut one byte further on, after a pause) take turns.
constexpr auto kFaultEvery = 500ms;
// The resources are compared between this sample of the second file and the last sample.
constexpr int kSteadyFromSample = 50;
// What the heap may hold more at the end: Qt's and the C library's own caches.
constexpr std::size_t kHeapSlackBytes = 64 * 1024;
constexpr auto kPatience = 90s;
constexpr std::size_t kMostReadings = 200'000;
constexpr const char* kMemoryFolder = "/dev/shm";
// At a frame a second, every other one late by the split fault's pause.
constexpr int kLateSamples = 6;
constexpr auto kLateningCheck = 20ms;

struct Resources {
    std::size_t fileHandles = 0;
    std::size_t threads = 0;
    std::size_t heapBytes = 0;
};

std::size_t entriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

Resources resourcesNow() {
    const struct mallinfo2 heap = ::mallinfo2();
    return {.fileHandles = entriesIn("/proc/self/fd"),
            .threads = entriesIn("/proc/self/task"),
            .heapBytes = heap.uordblks + heap.hblkhd};
}

// What the test sees of the recording: every reading decoded, how many reads were dropped,
// how many readings had come when the link was found lost, and every sample committed.
class Witness final : public SessionListener, public RecordingObserver {
public:
    explicit Witness(const LiveSampleStore& store) : store_(store) {
        // Room for all of them up front, so the heap does not grow with them.
        readings.reserve(kMostReadings);
        committed.reserve(kTarget + 1);
    }

    void frameDecoded(std::span<const std::uint8_t>, const MeterReading& reading) override {
        readings.push_back(reading.channels);
    }
    void readDropped(std::span<const std::uint8_t>, std::string_view) override { ++dropped; }
    // The watchdog says so at every period until the meter is back: counted once.
    void linkLost() override {
        if (lostAfter.empty() || lostAfter.back() != readings.size()) {
            lostAfter.push_back(readings.size());
        }
    }
    void onSampleCommitted() override {
        committed.push_back(store_.sampleAt(store_.sampleCount() - 1));
        if (lostAfter.size() == 1 && store_.sampleCount() == kSteadyFromSample && !steady) {
            steady = resourcesNow();
        }
        if (committed.size() == static_cast<std::size_t>(kTarget)) {
            last = resourcesNow();
        }
    }

    std::vector<ChannelValues> readings;
    std::vector<ChannelValues> committed;
    std::vector<std::size_t> lostAfter;
    int dropped = 0;
    std::optional<Resources> steady;
    std::optional<Resources> last;

private:
    const LiveSampleStore& store_;
};

// Which reading each committed sample was, searching on from the one before; fails the
// test when a sample is no reading after the one before (taken twice, or out of order).
std::vector<std::size_t> readingsOfSamples(const Witness& witness) {
    std::vector<std::size_t> readingOf;
    std::size_t next = 0;
    for (const ChannelValues& sample : witness.committed) {
        while (next < witness.readings.size() && witness.readings[next] != sample) {
            ++next;
        }
        if (next == witness.readings.size()) {
            ADD_FAILURE() << "sample " << readingOf.size() << " is no reading after the one before";
            break;
        }
        readingOf.push_back(next++);
    }
    return readingOf;
}

// In memory where there is such a folder: the journal is handed to the disk at every
// sample, thousands of times.
std::filesystem::path folderForFiles() {
    return std::filesystem::is_directory(kMemoryFolder) ? std::filesystem::path(kMemoryFolder)
                                                        : std::filesystem::temp_directory_path();
}

// What `record --rate 1 --count N [--split M] -o FILE` builds, on the meter's device, with
// the witness listening.
struct RecordRig {
    RecordRig(const std::string& device, RecordingFiles files, const std::filesystem::path& folder,
              std::chrono::milliseconds timerSecond)
        : journal({folder}),
          recorder(session, journal, std::move(files), Recorder::Saving{.places = {folder}}, 1,
                   progress, timerSecond),
          driver(linkTo(device), session.reading()) {
        session.recording().addObserver(witness);
        driver.session().addListener(recorder);
        driver.session().addListener(witness);
    }
    static MeterLinkOptions linkTo(const std::string& device) {
        MeterLinkOptions link;
        link.device = device;
        return link;
    }

    FallbackJournal journal;
    LiveSession session{[] { return AlarmLimits{}; }, &journal};
    Witness witness{session.store()};
    RecordProgress progress{RecordProgress::Detail::ErrorsOnly};
    Recorder recorder;
    MeterLinkQt driver;
};

std::vector<std::filesystem::path> dataFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".RavDat") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(RecordSoak, AFullStoreRecordedThroughFaultsAndALostLinkIsSavedWholeAndNothingGrows) {
    test::qtApp();
    const test::TempDir dir(folderForFiles());
    vmeter::PtyMeterServer meter(vmeter::PtyMeterServer::Options{.periodMs = kFramePeriodMs});
    ASSERT_TRUE(meter.start().ok());
    // As `record --rate 1 --count kTarget --split 5000` builds it.
    RecordRig rig(meter.devicePath(),
                  RecordingFiles::numbered(dir.path() / "soak", RecordingFiles::kMostSamplesPerFile,
                                           kTarget, kSeriesFirstNumber),
                  dir.path(), kTimerSecond);
    Witness& witness = rig.witness;
    MeterLinkQt& driver = rig.driver;

    int splits = 0;
    bool splitNext = false;
    QTimer faults;
    QObject::connect(&faults, &QTimer::timeout, [&] {
        meter.inject(splitNext ? vmeter::Fault::SplitFrame : vmeter::Fault::Garbage);
        splits += splitNext;
        splitNext = !splitNext;
    });
    // The meter goes once the first file holds its samples, and comes back as soon as the
    // port saw it go: the link is found lost all the same, as no frame comes to a closed port.
    bool vanished = false;
    bool back = false;
    QTimer vanishing;
    QObject::connect(&vanishing, &QTimer::timeout, [&] {
        if (!vanished && witness.committed.size() >= std::size_t{kSamplesBeforeVanish}) {
            vanished = true;
            meter.inject(vmeter::Fault::Vanish);
        } else if (vanished && !back && !driver.comm().isOpen()) {
            back = true;
            meter.lift(vmeter::Fault::Vanish);
        }
    });
    QTimer::singleShot(kPatience, [] { QCoreApplication::exit(kExitFailure); });
    faults.start(kFaultEvery);
    vanishing.start(1ms);
    driver.start();
    // The recorder ends the loop once the target is reached.
    const int loop = QCoreApplication::exec();
    faults.stop();
    vanishing.stop();
    driver.stop();
    ASSERT_EQ(loop, kExitOk) << "not done in " << kPatience.count()
                             << " s: " << witness.committed.size() << " samples";
    EXPECT_EQ(rig.recorder.finish(), kExitOk);

    // The files: the one the lost link closed, a full store, and the rest.
    const std::vector<std::filesystem::path> files = dataFilesIn(dir.path());
    ASSERT_EQ(files.size(), 3u);
    std::vector<Recording> saved;
    for (const auto& file : files) {
        EXPECT_TRUE(std::filesystem::exists(exportPathFor(file))) << file;
        Result<Recording> read = readDataFile(file);
        ASSERT_TRUE(read.ok()) << read.reason();
        saved.push_back(std::move(read.value()));
    }
    EXPECT_TRUE(journalFiles(dir.path()).empty()) << "every file's journal is removed";
    EXPECT_GE(saved[0].sampleCount(), kSamplesBeforeVanish);
    EXPECT_EQ(saved[1].sampleCount(), RecordingFiles::kMostSamplesPerFile);
    EXPECT_EQ(saved[0].sampleCount() + saved[1].sampleCount() + saved[2].sampleCount(), kTarget);

    // Every sample committed is in the files, in order, none twice: across the lost link,
    // the full store's cut and the end.
    std::vector<ChannelValues> inFiles;
    for (const Recording& recording : saved) {
        inFiles.insert(inFiles.end(), recording.samples.begin(), recording.samples.end());
    }
    ASSERT_EQ(inFiles.size(), witness.committed.size());
    EXPECT_TRUE(inFiles == witness.committed);

    // Each sample is a reading the meter sent, in the order sent, none taken twice; the
    // first file ends with the last reading before the meter vanished, and the second
    // begins with one after it came back.
    ASSERT_EQ(witness.lostAfter.size(), 1u) << "the meter vanished once";
    const std::size_t lostAfter = witness.lostAfter[0];
    ASSERT_GT(lostAfter, 0u);
    const std::vector<std::size_t> readingOf = readingsOfSamples(witness);
    ASSERT_EQ(readingOf.size(), witness.committed.size());
    const auto firstFile = static_cast<std::size_t>(saved[0].sampleCount());
    EXPECT_EQ(readingOf[firstFile - 1], lostAfter - 1);
    EXPECT_GE(readingOf[firstFile], lostAfter);

    // The faults did come.
    EXPECT_GT(witness.dropped, 0) << "garbage frames were dropped";
    EXPECT_GT(splits, 10);

    // Nothing grows from early in the second file to the last sample.
    ASSERT_TRUE(witness.steady && witness.last);
    EXPECT_EQ(witness.last->fileHandles, witness.steady->fileHandles);
    EXPECT_EQ(witness.last->threads, witness.steady->threads);
    EXPECT_LE(witness.last->heapBytes, witness.steady->heapBytes + kHeapSlackBytes)
        << "from " << witness.steady->heapBytes << " bytes";
}

// The meter sends a frame a second and record samples once a second too: its ticks must
// fall between the frames, not on them. A tick on a frame takes it or not by a hair, and a
// frame that comes a little late (here every other one, its second half 150 ms behind the
// first) is then taken by no tick: the tick before it takes the previous reading again, and
// by the next tick a newer reading has replaced it. So the readings the samples took show
// where the ticks fell, however busy the machine is: every one from Run's on, once each.
TEST(RecordSoak, TicksFallBetweenTheFramesSoLateFramesAreSavedToo) {
    test::qtApp();
    const test::TempDir dir(folderForFiles());
    vmeter::PtyMeterServer meter; // a frame a second
    ASSERT_TRUE(meter.start().ok());
    RecordRig rig(meter.devicePath(),
                  RecordingFiles::oneFile(dir.path() / "late.RavDat", kLateSamples), dir.path(),
                  std::chrono::seconds{1});
    std::size_t seen = 0;
    std::size_t latened = 0;
    QTimer lateningEveryOther;
    QObject::connect(&lateningEveryOther, &QTimer::timeout, [&] {
        if (const std::size_t sent = meter.framesSent(); sent != seen) {
            seen = sent;
            if (sent % 2 == 1) {
                meter.inject(vmeter::Fault::SplitFrame);
                ++latened;
            }
        }
    });
    QTimer::singleShot(kPatience, [] { QCoreApplication::exit(kExitFailure); });
    lateningEveryOther.start(kLateningCheck);
    rig.driver.start();
    const int loop = QCoreApplication::exec();
    lateningEveryOther.stop();
    rig.driver.stop();
    ASSERT_EQ(loop, kExitOk);
    EXPECT_EQ(rig.recorder.finish(), kExitOk);
    EXPECT_GE(latened, static_cast<std::size_t>(kLateSamples / 2)) << "late frames came";

    // Every reading from the one after Run's on is a sample, the late ones too, and none is
    // taken twice: the saved file holds exactly those readings.
    const Witness& witness = rig.witness;
    const std::vector<std::size_t> readingOf = readingsOfSamples(witness);
    ASSERT_EQ(readingOf.size(), static_cast<std::size_t>(kLateSamples));
    for (std::size_t j = 0; j < readingOf.size(); ++j) {
        EXPECT_EQ(readingOf[j], j + 1) << "sample " << j;
    }
    const Result<Recording> saved = readDataFile(dir.path() / "late.RavDat");
    ASSERT_TRUE(saved.ok()) << saved.reason();
    EXPECT_TRUE(saved->samples == witness.committed);
}

} // namespace
} // namespace quelm::cli
