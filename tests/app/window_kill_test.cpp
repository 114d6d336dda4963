// The real window killed outright (SIGKILL: none of its code runs) while it records, then
// started again in this process: what it had recorded comes back from its journal. And
// windows recording at once keep a journal each, which no program offers while its
// owner runs.

#include "core/app/tav_doc.h"
#include "core/formats/data_file.h"
#include "core/formats/recording_journal.h"
#include "core/meter/reading_applier.h"
#include "qt/files/documents_folder_qt.h"
#include "qt/realtime/live_graph_draw.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/recovery_question_box.h"
#include "widgets/app/tav_app.h"
#include "widgets/app/tav_view.h"
#include "widgets/realtime/live_graph_view_qt.h"

#include "support/journal_watch.h"
#include "support/modal_answers.h"
#include "support/modal_dialog_responder.h"
#include "support/qt_spin.h"
#include "virtual_meter/frame_encoder.h"
#include "virtual_meter/meter_model.h"
#include "virtual_meter/pty_meter_server.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace quelm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::spinFor;
using test::spinUntil;

// The meter sends more slowly than the window samples, so each frame it sends after the
// recording started becomes exactly one sample.
constexpr int kMeterPeriodMs = 1500;
// Frame 0 makes Run available, frame 1 starts the recording: sample i is frame i + 1.
constexpr std::size_t kSamplesBeforeKill = 6;
constexpr auto kRecordingWait = 30s;

const fs::path& settingsFolder() {
    static const fs::path folder = documentsFolder() / "Quelm";
    return folder;
}

std::vector<fs::path> journals() {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(settingsFolder(), ec)) {
        if (entry.path().extension() == kJournalExtension) {
            found.push_back(entry.path());
        }
    }
    return found;
}

std::size_t samplesIn(const fs::path& journal) {
    return readJournal(journal).recording.samples.size();
}

// The window as a user starts it, with this test's home, so this process finds its files.
class Window {
public:
    explicit Window(const QStringList& arguments) {
        const fs::path runtime = fs::path(qgetenv("HOME").toStdString()) / "run";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        process_.setProcessEnvironment(env);
        process_.setStandardInputFile(QProcess::nullDevice());
        process_.start(QUELM_APP_PATH, arguments);
    }
    ~Window() { kill(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void kill() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

private:
    QProcess process_;
};

// Every reading of the virtual meter's first `count` frames as the window's decoder
// makes it, frame 0 first.
std::vector<ChannelValues> meterReadings(int count) {
    vmeter::MeterModel model(vmeter::PtyMeterServer::Options{}.seed);
    ReadingApplier decoder;
    std::vector<ChannelValues> readings;
    for (int i = 0; i < count; ++i) {
        const auto reading = decoder.apply(vmeter::encodeFrame(model.measure()), 0);
        readings.push_back(reading ? reading->channels : ChannelValues{});
    }
    return readings;
}

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int curvePixels(CTavView& view) {
    const QImage image = view.grab().toImage();
    const PlotRect plot = view.liveGraph().plotRect();
    int count = 0;
    for (int y = plot.top; y < plot.bottom; ++y) {
        for (int x = plot.left; x < plot.right; ++x) {
            count += image.pixelColor(x, y) == live_graph::kChannelColors[AirT];
        }
    }
    return count;
}

// Starts the program in this process, answering its first modal window with `answer`;
// the window starts on no meter.
std::unique_ptr<CTavApp> startHere(const std::function<void(QWidget*)>& answer) {
    StartOptions options;
    options.device = QStringLiteral("/dev/quelm-no-such-tty");
    auto app = std::make_unique<CTavApp>(options);
    test::ModalResponder responder(answer);
    EXPECT_TRUE(app->initInstance());
    return app;
}

// Starts the window and answers its question at start with Restore; `asked` gets the
// question's text.
std::unique_ptr<CTavApp> restoreAtStart(QString& asked) {
    return startHere([&](QWidget* modal) {
        auto* box = qobject_cast<CRecoveryQuestionBox*>(modal);
        ASSERT_NE(box, nullptr);
        asked = box->text();
        box->restoreButton()->click();
    });
}

class WindowKill : public testing::Test {
protected:
    WindowKill() {
        fs::remove_all(settingsFolder());
        fs::create_directories(settingsFolder());
    }
    ~WindowKill() override { fs::remove_all(settingsFolder()); }
};

TEST_F(WindowKill, ARecordingKilledAfterAFewSamplesIsRestoredSampleForSample) {
    vmeter::PtyMeterServer meter(vmeter::PtyMeterServer::Options{.periodMs = kMeterPeriodMs});
    const Status started = meter.start();
    ASSERT_TRUE(started.ok()) << started.reason();
    const std::int64_t beforeStart = secondsNow();
    Window window({"--device", QString::fromStdString(meter.devicePath()), "--run-at-start", "1"});

    // Killed once the journal holds the samples, whenever they came.
    ASSERT_TRUE(spinUntil(
        [] {
            const auto found = journals();
            return found.size() == 1 && samplesIn(found[0]) >= kSamplesBeforeKill;
        },
        kRecordingWait));
    window.kill();
    const std::int64_t afterKill = secondsNow();
    const auto sent = static_cast<int>(meter.framesSent());

    const std::vector<fs::path> left = journals();
    ASSERT_EQ(left.size(), 1u) << "the journal is there";
    EXPECT_FALSE(journalInUse(left[0]));
    // Every sample is flushed as it is taken: the kill took none of those seen before it.
    const std::size_t journaled = samplesIn(left[0]);
    EXPECT_GE(journaled, kSamplesBeforeKill);

    QString asked;
    const auto app = restoreAtStart(asked);
    const LiveSampleStore& store = app->document().live().store();
    EXPECT_TRUE(asked.contains(QStringLiteral("of %1 samples").arg(store.sampleCount())))
        << asked.toStdString();
    EXPECT_EQ(static_cast<std::size_t>(store.sampleCount()), journaled);
    ASSERT_LT(store.sampleCount(), sent) << "a sample per frame from frame 1 on";
    const std::vector<ChannelValues> readings = meterReadings(sent);
    for (int i = 0; i < store.sampleCount(); ++i) {
        EXPECT_EQ(store.sampleAt(i), readings[static_cast<std::size_t>(i) + 1]) << "sample " << i;
    }
    EXPECT_EQ(store.samplePeriod(), SamplePeriod{1}) << "sample i is at start + i seconds";
    EXPECT_GE(store.startTime(), beforeStart);
    EXPECT_LE(store.startTime(), afterKill);

    CMainFrame& frame = *app->mainFrame();
    EXPECT_TRUE(frame.commandAction(cmd::kSave)->isEnabled());
    spinFor(100ms);
    EXPECT_GT(curvePixels(*frame.view()), 0) << "the graph is drawn";
}

TEST_F(WindowKill, WindowsRecordingAtOnceKeepAJournalEachNotOfferedWhileTheyRun) {
    Window first({"--simulate", "--run-at-start", "1"});
    ASSERT_TRUE(spinUntil([] { return journals().size() == 1; }, kRecordingWait));
    // A second later, so the two recordings start at different seconds.
    spinFor(1100ms);
    Window second({"--simulate", "--run-at-start", "1"});
    ASSERT_TRUE(spinUntil(
        [] {
            const auto found = journals();
            return found.size() == 2 && samplesIn(found[0]) >= 2 && samplesIn(found[1]) >= 2;
        },
        kRecordingWait));
    for (const fs::path& journal : journals()) {
        EXPECT_TRUE(journalInUse(journal)) << journal;
    }

    bool offered = false;
    const auto third = startHere([&](QWidget* modal) {
        offered = true;
        modal->close();
    });
    EXPECT_FALSE(offered) << "a journal whose program still runs is offered by no other";
    third->mainFrame()->closeWithoutQuestions();

    first.kill();
    second.kill();
    std::vector<Recording> recordings;
    for (const fs::path& journal : journals()) {
        recordings.push_back(readJournal(journal).recording);
    }
    ASSERT_EQ(recordings.size(), 2u);
    const bool firstIsNewer = recordings[0].start.seconds > recordings[1].start.seconds;
    const Recording& newer = recordings[firstIsNewer ? 0 : 1];
    const Recording& older = recordings[firstIsNewer ? 1 : 0];

    QString said;
    StartOptions options;
    options.device = QStringLiteral("/dev/quelm-no-such-tty");
    CTavApp app(options);
    test::ModalAnswers answers(
        {[](QWidget* modal) {
             qobject_cast<CRecoveryQuestionBox*>(modal)->restoreButton()->click();
         },
         test::readMessage(said)});
    ASSERT_TRUE(app.initInstance());
    EXPECT_TRUE(answers.allGiven());
    const LiveSampleStore& store = app.document().live().store();
    EXPECT_EQ(store.startTime(), newer.start.seconds);
    EXPECT_EQ(store.sampleCount(), static_cast<int>(newer.samples.size()));

    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(settingsFolder())) {
        if (entry.path().extension() == ".RavDat") {
            saved.push_back(entry.path());
        }
    }
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(said.contains(QString::fromStdString(saved[0].string()))) << said.toStdString();
    const Result<Recording> record = readDataFile(saved[0]);
    ASSERT_TRUE(record.ok()) << record.reason();
    EXPECT_EQ(record->samples.size(), older.samples.size());
}

// `quelm-cli record -o` into the settings folder, killed: the window offers its recording,
// and says which program left it.
TEST_F(WindowKill, ARecordKilledInTheSettingsFolderIsOfferedAsRecordsOwn) {
    QProcess record;
    record.start(QUELM_CLI_PATH, {"record", "--simulate", "--rate", "1", "--count", "50", "-o",
                                  QString::fromStdString((settingsFolder() / "field").string())});
    const std::vector<Recording> journaled = test::waitForJournaled(settingsFolder(), 1, 2, record);
    record.kill();
    record.waitForFinished();
    ASSERT_EQ(journaled.size(), 1u) << record.readAllStandardError().toStdString();

    QString asked;
    const auto app = restoreAtStart(asked);
    const int restored = app->document().live().store().sampleCount();
    EXPECT_GE(restored, 2);
    EXPECT_TRUE(asked.startsWith(
        QStringLiteral("quelm-cli record was stopped before a recording of %1 samples from ")
            .arg(restored)))
        << asked.toStdString();
    app->mainFrame()->closeWithoutQuestions();
}

} // namespace
} // namespace quelm
