// The recording loop as both programs run it: the window ticks the recording control from its
// sample timer and keeps its journal through the document's keeper; `quelm-cli record` ticks
// the session and keeps its journal beside its file, handing a finished recording to a save
// on another thread. The same script of frames, ticks, a lost link, a journal that fails and
// a save that fails must leave the same journal and data-file bytes either way.

#include "core/app/document_journal.h"
#include "core/formats/data_file.h"
#include "core/realtime/fallback_journal.h"
#include "core/session/live_session.h"
#include "support/frame_builder.h"
#include "support/temp_dir.h"
#include "support/utc_time_zone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace quelm::test {
namespace {

namespace fs = std::filesystem;

constexpr CalendarTime kStart = 1796571910;
constexpr int kRateSeconds = 2;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class Step {
    Frame,       // a frame with the next reading
    Tick,        // the sample timer
    LoseLink,    // the watchdog found no frame
    JournalGone, // the journal's folder goes away: no journal can be started
    JournalBack, // and comes back
    Save,        // saved with nobody to ask; its journal goes
    FailedSave,  // a save that writes nothing; the journal keeps the recording
};

// What a script leaves behind.
struct Left {
    std::vector<std::string> journals; // the bytes of every journal left, by name
    std::string dataFile;              // the bytes of the last data file saved
    std::vector<bool> journalSaidFailing;
    int committed = 0;
};

class Program {
public:
    Program(const fs::path& folder, bool asRecord)
        : folder_(folder), asRecord_(asRecord), document_({folder}), record_({folder}),
          session_([] { return AlarmLimits{}; },
                   asRecord ? static_cast<JournalKeeper*>(&record_) : &document_) {}

    void run(const std::vector<Step>& script) {
        for (const Step step : script) {
            apply(step);
        }
    }

    Left left() const {
        Left result = left_;
        std::vector<fs::path> names;
        const fs::path away(folder_.string() + ".away");
        for (const auto& entry : fs::directory_iterator(fs::exists(away) ? away : folder_)) {
            if (entry.path().extension() == kJournalExtension) {
                names.push_back(entry.path());
            }
        }
        std::sort(names.begin(), names.end());
        for (const fs::path& name : names) {
            result.journals.push_back(name.filename().string() + ":" + bytesOf(name));
        }
        return result;
    }

private:
    void apply(Step step) {
        switch (step) {
        case Step::Frame: {
            FrameBuilder frame;
            frame.real(frame::kAirT, 20.0f + static_cast<float>(reading_))
                .real(frame::kIrT, 30.0f - static_cast<float>(reading_));
            const Result<MeterReading> read =
                session_.reading().apply(frame, kStart + reading_ * kRateSeconds);
            ASSERT_TRUE(read.ok()) << read.reason();
            ++reading_;
            // Run is carried out at the first frame that makes it available.
            if (session_.recording().runEnabled()) {
                PresetRunPrompts prompts(kRateSeconds);
                static_cast<void>(session_.recording().run(prompts));
            }
            break;
        }
        case Step::Tick:
            tick();
            break;
        case Step::LoseLink:
            session_.recording().stopForLinkLoss();
            break;
        case Step::JournalGone:
            // A file where the folder was: no journal can be made there.
            fs::rename(folder_, fs::path(folder_.string() + ".away"));
            std::ofstream(folder_) << "not a folder";
            break;
        case Step::JournalBack:
            fs::remove(folder_);
            fs::rename(fs::path(folder_.string() + ".away"), folder_);
            break;
        case Step::Save:
        case Step::FailedSave:
            save(step == Step::Save);
            break;
        }
    }

    void tick() {
        std::optional<JournalNews> news;
        if (asRecord_) {
            const SampleTick tick = session_.sampleTick();
            if (tick.committed) {
                news = tick.journal;
            }
        } else if (session_.recording().sampleTimerTick()) {
            // The window's view hears of the commit after the session journaled it.
            news = session_.journalNews();
        }
        if (news) {
            ++left_.committed;
            left_.journalSaidFailing.push_back(news->startedFailing);
        }
    }

    void save(bool succeeds) {
        const fs::path file = folder_ / "saved.RavDat";
        const auto write = [&](const Recording& recording) {
            SavedRecordingFile saved;
            if (!succeeds) {
                saved.status = Status::failure("The disk is full.");
                return saved;
            }
            const std::vector<std::uint8_t> bytes = encodeDataFile(recording);
            std::ofstream(file, std::ios::binary | std::ios::trunc)
                << std::string(bytes.begin(), bytes.end());
            saved.report.savedAs = file;
            return saved;
        };
        if (asRecord_) {
            RecordingRelease release = session_.handOver();
            const ReleaseOutcome outcome = release.finish(write(release.recording()));
            EXPECT_EQ(outcome.keptIn.empty(), succeeds);
        } else {
            const ReleaseOutcome outcome = session_.saveAndRelease(write);
            EXPECT_EQ(outcome.keptIn.empty(), succeeds);
        }
        if (succeeds) {
            left_.dataFile = bytesOf(file);
        }
    }

    fs::path folder_;
    bool asRecord_;
    DocumentJournal document_;
    FallbackJournal record_;
    LiveSession session_;
    int reading_ = 0;
    Left left_;
};

// No journal can be started while its folder is away: it fails at the first commit and the
// next, takes the whole recording once the folder is back, and fails again after a save.
const std::vector<Step> kJournalFailsTwice = {
    Step::Frame,       Step::Frame,       Step::JournalGone, Step::Tick, Step::Frame,
    Step::Tick,        Step::JournalBack, Step::Frame,       Step::Tick, Step::Save,
    Step::JournalGone, Step::Frame,       Step::Tick};

TEST(RecordingLoop, BothProgramsLeaveTheSameJournalAndDataFileBytes) {
    useUtcTimeZone();
    using enum Step;
    struct Case {
        const char* name;
        std::vector<Step> script;
    };
    const Case cases[] = {
        {"frames and ticks, saved", {Frame, Frame, Tick, Frame, Tick, Frame, Tick, Save}},
        {"a tick without a new frame commits nothing", {Frame, Frame, Tick, Tick, Frame, Tick}},
        {"a lost link ends it", {Frame, Frame, Tick, Frame, Tick, LoseLink, Frame, Tick}},
        {"a journal that fails, then takes every sample again", kJournalFailsTwice},
        {"a save that fails leaves the recording in its journal",
         {Frame, Frame, Tick, Frame, Tick, FailedSave}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir windowDir;
        TempDir recordDir;
        Program window(windowDir.path() / "journals", false);
        Program record(recordDir.path() / "journals", true);
        fs::create_directories(windowDir.path() / "journals");
        fs::create_directories(recordDir.path() / "journals");
        window.run(c.script);
        record.run(c.script);
        const Left seen = window.left();
        const Left recorded = record.left();
        EXPECT_GT(seen.committed, 0);
        EXPECT_EQ(seen.committed, recorded.committed);
        EXPECT_EQ(seen.journalSaidFailing, recorded.journalSaidFailing);
        EXPECT_EQ(seen.journals, recorded.journals);
        EXPECT_EQ(seen.dataFile, recorded.dataFile);
    }
}

TEST(RecordingLoop, AJournalFailureIsSaidOnceUntilItTakesSamplesAgain) {
    useUtcTimeZone();
    using enum Step;
    TempDir dir;
    Program record(dir.path() / "journals", true);
    fs::create_directories(dir.path() / "journals");
    record.run(kJournalFailsTwice);
    EXPECT_EQ(record.left().journalSaidFailing, (std::vector<bool>{true, false, false, true}));
}

} // namespace
} // namespace quelm::test
