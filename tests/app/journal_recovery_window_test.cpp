// The window and the recording journal: what removes it, and the question at start about
// a recording an interrupted program left, answered through the real widgets.

#include "core/app/tav_doc.h"
#include "core/formats/data_file.h"
#include "core/formats/save_paths.h"
#include "core/formats/text_export.h"
#include "core/realtime/live_sample_store.h"
#include "qt/files/documents_folder_qt.h"
#include "qt/realtime/live_graph_draw.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/quit_signals_qt.h"
#include "widgets/app/recovery_question_box.h"
#include "widgets/app/tav_app.h"
#include "widgets/app/tav_view.h"
#include "widgets/realtime/live_graph_view_qt.h"

#include "support/dismiss_attempts.h"
#include "support/frame_builder.h"
#include "support/modal_answers.h"
#include "support/planted_journal.h"
#include "support/qt_spin.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

namespace quelm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Reads the whole file as raw bytes. A missing file gives an empty string.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The error_code overload makes a missing folder yield an empty list instead of throwing. The
// extension must match exactly, including its dot and case. Results are sorted so callers can
// index them in a stable order.
std::vector<fs::path> filesIn(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() == extension) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

using test::ModalAnswers;
using test::readMessage;

// Returns null and records a failure when the dialog is not the recovery question, so callers
// click only after checking.
CRecoveryQuestionBox* asQuestion(QWidget* modal) {
    auto* box = qobject_cast<CRecoveryQuestionBox*>(modal);
    EXPECT_NE(box, nullptr) << "not the recovery question";
    return box;
}

// Clicks Restore and, when `asked` is given, first copies the question's text into it.
ModalAnswers::Answer restore(QString* asked = nullptr) {
    return [asked](QWidget* modal) {
        if (auto* box = asQuestion(modal)) {
            if (asked) {
                *asked = box->text();
            }
            box->restoreButton()->click();
        }
    };
}

ModalAnswers::Answer saveAsFile() {
    return [](QWidget* modal) {
        if (auto* box = asQuestion(modal)) {
            box->saveAsFileButton()->click();
        }
    };
}

// The name goes into the file dialog's own line edit called "fileNameEdit", then the dialog is
// accepted as if OK were pressed.
void answerSaveDialog(QWidget* modal, const QString& name) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr) << "not the Save dialog";
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
    static_cast<QDialog*>(dialog)->accept();
}

// Fails unless the box is the close question, then clicks the given button.
void answerCloseQuestion(QWidget* modal, QMessageBox::StandardButton button) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Do you want to save the data before closing?");
    box->button(button)->click();
}

ModalAnswers::Answer answerQuestion(QMessageBox::StandardButton button) {
    return [button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << "not a question";
        box->button(button)->click();
    };
}

// Types 1 into the first line edit of the Sample Rate Setup dialog and accepts it.
ModalAnswers::Answer rateOfOneSecond() {
    return [](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr) << "not the Sample Rate Setup dialog";
        edit->setText(QStringLiteral("1"));
        static_cast<QDialog*>(modal)->accept();
    };
}

// Cancels the rate dialog, so Run is not carried out.
ModalAnswers::Answer cancelRate() {
    return [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); };
}

// A frame of a meter showing degrees Celsius and m/s.
const test::FrameBuilder& metricFrame() {
    // Built once on first use and shared by every caller.
    static const test::FrameBuilder metric = test::FrameBuilder().set(frame::kCelsius);
    return metric;
}

// Counts the pixels of exactly this colour inside the plot. The bounds are half-open, so the
// bottom row and right column are left out.
int pixelsOf(const QImage& image, const PlotRect& plot, const QColor& colour) {
    int count = 0;
    for (int y = plot.top; y < plot.bottom; ++y) {
        for (int x = plot.left; x < plot.right; ++x) {
            count += image.pixelColor(x, y) == colour;
        }
    }
    return count;
}

// A fresh settings folder for each case: the suite's home is shared by its cases.
class JournalWindow : public testing::Test {
protected:
    JournalWindow() {
        // The folder is emptied and remade before each case, and removed again by the destructor,
        // because every case shares the same documents folder.
        fs::remove_all(settings);
        fs::create_directories(settings);
        // The device path names no real port, so the program starts without reading a meter.
        options.device = QStringLiteral("/dev/quelm-no-such-tty");
    }
    ~JournalWindow() override { fs::remove_all(settings); }

    // The program's start, with the journals planted before it.
    std::unique_ptr<CTavApp> start() {
        // Any restore question is shown during initInstance. The ModalAnswers that answer it must
        // therefore exist before start is called. The callback closes the frame on a quit signal.
        auto app = std::make_unique<CTavApp>(options);
        EXPECT_TRUE(app->initInstance([](CMainFrame& frame) { closeOnQuitSignals(frame); }));
        return app;
    }

    const fs::path settings = documentsFolder() / "Quelm";
    // A six-sample recording, journaled with its own units, start and Y axis.
    const Recording recording = test::journaledRecording(6, 1796571910);
    StartOptions options;
};

TEST_F(JournalWindow, ARestoredRecordingIsBackAsStopLeavesOneAndSavesAsRecorded) {
    const fs::path planted = test::plantJournal(settings, recording);
    QString asked;
    ModalAnswers answers({restore(&asked)});
    const auto app = start();
    ASSERT_TRUE(answers.allGiven());
    EXPECT_TRUE(asked.contains("a recording of 6 samples from ")) << asked.toStdString();

    const LiveSession& live = app->document().live();
    CMainFrame& frame = *app->mainFrame();
    EXPECT_EQ(live.snapshot().samples, recording.samples);
    EXPECT_EQ(live.recordingUnits(), recording.units);
    // The Y axis comes back as the journaled recording stored it, not as the default.
    EXPECT_EQ(live.yScale(), (YScale{50, -2}));
    EXPECT_TRUE(live.recording().graphDataExists());
    EXPECT_FALSE(live.recording().recording());
    // The readout's sample number shows the restored count.
    EXPECT_EQ(live.recording().readouts().dataNo, "6");
    EXPECT_TRUE(frame.commandAction(cmd::kSave)->isEnabled());
    EXPECT_TRUE(frame.commandAction(cmd::kPrint)->isEnabled());
    // Events run for 100 ms so the graph is painted before the view is grabbed.
    test::spinFor(100ms);
    CTavView& view = *frame.view();
    EXPECT_GT(pixelsOf(view.grab().toImage(), view.liveGraph().plotRect(),
                       live_graph::kChannelColors[AirT]),
              0)
        << "the graph is drawn";

    // The recording's journal is now this program's; the planted one has gone.
    EXPECT_FALSE(fs::exists(planted));
    // Restoring creates exactly one journal of the program's own, holding the restored samples,
    // and marks it as in use.
    const std::vector<fs::path> own = filesIn(settings, kJournalExtension);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_TRUE(journalInUse(own[0]));
    EXPECT_EQ(readJournal(own[0]).recording.samples, recording.samples);

    ModalAnswers save({[](QWidget* m) { answerSaveDialog(m, "restored"); }});
    frame.commandAction(cmd::kSave)->trigger();
    ASSERT_TRUE(save.allGiven());
    const auto expected = encodeDataFile(recording);
    EXPECT_EQ(contents(settings / "restored.RavDat"), std::string(expected.begin(), expected.end()))
        << "saved with the samples, start, rate, units and Y axis recorded";
    // A successful save writes the recording exactly as journaled and leaves no journal in the
    // folder.
    EXPECT_TRUE(filesIn(settings, kJournalExtension).empty()) << "a save removes the journal";
}

// The journal's recording was made in F and ft/min; the meter shows C and m/s from before
// the question is answered. The samples are kept in C and m/s either way, but the
// recording is drawn, journaled and saved as it was recorded, until a new Run takes the
// store: that recording is the meter's, in the meter's units.
TEST_F(JournalWindow, ARestoredRecordingKeepsItsUnitsWhileTheMeterShowsOthers) {
    test::plantJournal(settings, recording);
    auto app = std::make_unique<CTavApp>(options);
    LiveSession& live = app->document().live();
    // Meter frames are stamped 3600 seconds after the recording's start, one second apart.
    CalendarTime now = recording.start.seconds + 3600;
    const auto meterFrame = [&] { ASSERT_TRUE(live.reading().apply(metricFrame(), ++now).ok()); };
    // A meter frame arrives before Restore is clicked, so the meter's units are already set when
    // the recording comes back.
    ModalAnswers answers({[&](QWidget* modal) {
        meterFrame();
        restore()(modal);
    }});
    ASSERT_TRUE(app->initInstance([](CMainFrame& frame) { closeOnQuitSignals(frame); }));
    ASSERT_TRUE(answers.allGiven());
    meterFrame();
    const DisplayUnitState meterUnits = live.reading().state().units;
    ASSERT_EQ(meterUnits.tempUnitText, "C");
    ASSERT_EQ(meterUnits.velocityUnitText, "m/s");

    CMainFrame& frame = *app->mainFrame();
    EXPECT_EQ(live.recordingUnits(), recording.units);
    // The graph uses the recording's units, not the meter's.
    EXPECT_EQ(frame.view()->liveGraph().graph().units(), recording.units) << "drawn as recorded";
    const std::vector<fs::path> own = filesIn(settings, kJournalExtension);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(readJournal(own[0]).recording.units, recording.units);

    ModalAnswers save({[](QWidget* m) { answerSaveDialog(m, "restored"); }});
    frame.runCommand(cmd::kSave);
    ASSERT_TRUE(save.allGiven());
    const auto data = encodeDataFile(recording);
    EXPECT_EQ(contents(settings / "restored.RavDat"), std::string(data.begin(), data.end()));
    const auto exported = encodeTextExport(recording);
    EXPECT_EQ(contents(settings / "restored.csv"), std::string(exported.begin(), exported.end()));

    // Run's question is answered No, giving the restored recording up, and the rate is set to one
    // second.
    ModalAnswers run({answerQuestion(QMessageBox::No), rateOfOneSecond()});
    frame.runCommand(cmd::kRun);
    ASSERT_TRUE(run.allGiven());
    EXPECT_EQ(live.recordingUnits(), recording.units) << "until the new recording starts";
    meterFrame();
    // One frame and one tick start the new recording. From then on the store's units are the
    // meter's, both in the snapshot and on the graph.
    live.recording().sampleTimerTick();
    frame.runCommand(cmd::kStop);
    ASSERT_EQ(live.store().sampleCount(), 1);
    EXPECT_EQ(live.snapshot().units, meterUnits);
    EXPECT_EQ(frame.view()->liveGraph().graph().units(), meterUnits);
    frame.closeWithoutQuestions();
}

// The close asks about a restored recording as about any; its No lets the recording go.
TEST_F(JournalWindow, TheCloseAsksAboutARestoredRecordingAndItsNoRemovesTheJournal) {
    test::plantJournal(settings, recording);
    ModalAnswers answers({restore()});
    const auto app = start();
    ASSERT_EQ(filesIn(settings, kJournalExtension).size(), 1u);

    // No gives the restored recording up, so neither a journal nor a data file remains.
    ModalAnswers close({[](QWidget* m) { answerCloseQuestion(m, QMessageBox::No); }});
    app->mainFrame()->close();
    EXPECT_TRUE(close.allGiven());
    EXPECT_TRUE(filesIn(settings, kJournalExtension).empty());
    EXPECT_TRUE(filesIn(settings, ".RavDat").empty());
}

TEST_F(JournalWindow, SaveAsFileWritesTheRecordingBesideWhatIsThereAndSaysWhere) {
    const fs::path planted = test::plantJournal(settings, recording);
    // A file already holds the default save name for the recording's start. Saving must pick the
    // next free name instead of overwriting it.
    const fs::path taken =
        settings / withDefaultExtension(defaultSaveName(recording.start.seconds));
    std::ofstream(taken) << "mine";
    QString said;
    ModalAnswers answers({saveAsFile(), readMessage(said)});
    const auto app = start();
    ASSERT_TRUE(answers.allGiven());

    // The first free name is the taken stem with " (2)" added.
    const fs::path saved = settings / (taken.stem().string() + " (2).RavDat");
    EXPECT_TRUE(said.contains(QString::fromStdString(saved.string()))) << said.toStdString();
    const auto expected = encodeDataFile(recording);
    EXPECT_EQ(contents(saved), std::string(expected.begin(), expected.end()));
    // The text export is written beside the saved data file.
    EXPECT_TRUE(fs::exists(exportPathFor(saved)));
    EXPECT_EQ(contents(taken), "mine");
    EXPECT_FALSE(fs::exists(planted));
    // After Save as File nothing is restored: the store is empty and Save is disabled.
    EXPECT_EQ(app->document().live().store().sampleCount(), 0);
    EXPECT_FALSE(app->mainFrame()->commandAction(cmd::kSave)->isEnabled());
}

// The store holds one recording: the newest is asked about, the older ones are written
// as files whatever the answer.
TEST_F(JournalWindow, OfSeveralTheNewestIsAskedAboutAndTheOthersAreSavedAsFiles) {
    // The second journal starts 3600 seconds later, so it is the newest one and is the one asked
    // about.
    const Recording newer = test::journaledRecording(4, recording.start.seconds + 3600);
    test::plantJournal(settings, recording);
    test::plantJournal(settings, newer);
    QString asked;
    QString said;
    ModalAnswers answers({restore(&asked), readMessage(said)});
    const auto app = start();
    ASSERT_TRUE(answers.allGiven());

    EXPECT_TRUE(asked.contains("of 4 samples")) << asked.toStdString();
    EXPECT_EQ(app->document().live().store().sampleCount(), 4);
    const std::vector<fs::path> saved = filesIn(settings, ".RavDat");
    ASSERT_EQ(saved.size(), 1u);
    // The older recording is saved under the default name for its own start, and the message names
    // that path.
    EXPECT_EQ(saved[0].filename(), withDefaultExtension(defaultSaveName(recording.start.seconds)));
    EXPECT_TRUE(said.contains(QString::fromStdString(saved[0].string()))) << said.toStdString();
    EXPECT_EQ(filesIn(settings, kJournalExtension).size(), 1u) << "the restored one's own";
}

// Escape and the close button are tried first; the question must still be visible after both
// before Restore answers it.
TEST_F(JournalWindow, EscapeAndTheCloseButtonDoNotAnswerTheQuestion) {
    test::plantJournal(settings, recording);
    bool stayed = false;
    ModalAnswers answers({[&](QWidget* modal) {
        test::tryToDismiss(modal);
        stayed = modal->isVisible();
        asQuestion(modal)->restoreButton()->click();
    }});
    const auto app = start();
    ASSERT_TRUE(answers.allGiven());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(app->document().live().store().sampleCount(), 6);
}

// A stop signal closes the question on its way out: nobody answered, so the journal
// stays as it was for the next start.
TEST_F(JournalWindow, AStopSignalDuringTheQuestionLeavesTheJournalForNextTime) {
    const fs::path planted = test::plantJournal(settings, recording);
    const std::string before = contents(planted);
    // SIGTERM is raised while the question is open. The quit handler closes the program without an
    // answer being given.
    ModalAnswers answers({[](QWidget*) { std::raise(SIGTERM); }});
    const auto app = start();
    ASSERT_TRUE(answers.allGiven());
    EXPECT_TRUE(app->closed());
    // The planted journal keeps its bytes and is not marked as in use, so the next start can offer
    // it again.
    EXPECT_EQ(contents(planted), before);
    EXPECT_FALSE(journalInUse(planted));
    EXPECT_TRUE(filesIn(settings, ".RavDat").empty());
}

// Commits through the real window are journaled; each ending removes the journal or
// leaves it as the rules say.
TEST_F(JournalWindow, OnlyASaveAndANoThatGivesTheRecordingUpRemoveTheJournal) {
    // Each case records three samples at a one-second rate through the real program, then ends the
    // recording in its own way. `removed` says whether the journal left by the three samples must
    // be gone afterwards.
    struct Case {
        const char* ending;
        std::deque<ModalAnswers::Answer> answers;
        std::function<void(CTavApp&)> end;
        bool removed;
    };
    const auto close = [](CTavApp& app) { app.mainFrame()->close(); };
    const Case cases[] = {
        {"Save",
         {[](QWidget* m) { answerSaveDialog(m, "saved"); }},
         [](CTavApp& app) { app.mainFrame()->runCommand(cmd::kSave); },
         true},
        {"the close's No",
         {[](QWidget* m) { answerCloseQuestion(m, QMessageBox::No); }},
         close,
         true},
        {"the close's Yes and a save",
         {[](QWidget* m) { answerCloseQuestion(m, QMessageBox::Yes); },
          [](QWidget* m) { answerSaveDialog(m, "at close"); }},
         close,
         true},
        {"a stop signal's save",
         {},
         [](CTavApp& app) {
             // The signal's handling is asynchronous, so the test waits up to two seconds for the
             // program to close.
             std::raise(SIGTERM);
             test::spinUntil([&] { return app.closed(); }, 2s);
         },
         true},
        {"Stop", {}, [](CTavApp& app) { app.mainFrame()->runCommand(cmd::kStop); }, false},
        {"a new Run whose question is answered No",
         {[](QWidget* m) {
              auto* box = qobject_cast<QMessageBox*>(m);
              ASSERT_NE(box, nullptr);
              box->button(QMessageBox::No)->click();
          },
          [](QWidget* m) {
              m->findChild<QLineEdit*>()->setText(QStringLiteral("1"));
              static_cast<QDialog*>(m)->accept();
          }},
         [](CTavApp& app) {
             RecordingControl& control = app.document().live().recording();
             // Stop first, then a frame, then Run, whose unsaved-data question is answered No. A
             // frame and a tick then make the new recording's first sample, which replaces the old
             // one.
             app.mainFrame()->runCommand(cmd::kStop);
             control.acceptReading({}, 1796571990);
             app.mainFrame()->runCommand(cmd::kRun);
             control.acceptReading({30.0f, 25.0f, 3.0f, 1.0f, 0.5f}, 1796571991);
             control.sampleTimerTick();
         },
         true},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty folder, so no question is asked at start and exactly one
        // journal comes from the three samples.
        fs::remove_all(settings);
        fs::create_directories(settings);
        const auto app = start();
        RecordingControl& control = app->document().live().recording();
        control.acceptReading({21.0f, 25.0f, 3.0f, 1.0f, 0.5f}, 1796571900);
        // The preset prompts give Run a one-second rate without showing its dialogs.
        PresetRunPrompts rate(1);
        control.run(rate);
        for (int i = 0; i < 3; ++i) {
            control.acceptReading({21.0f + float(i), 25.0f, 3.0f, 1.0f, 0.5f}, 1796571901 + i);
            control.sampleTimerTick();
        }
        const std::vector<fs::path> journals = filesIn(settings, kJournalExtension);
        ASSERT_EQ(journals.size(), 1u) << c.ending;
        EXPECT_EQ(readJournal(journals[0]).recording.samples.size(), 3u) << c.ending;

        ModalAnswers answers(c.answers);
        c.end(*app);
        // Some endings answer their dialogs only after the signal is handled, so the test spins
        // until every answer is given.
        test::spinUntil([&] { return answers.allGiven(); }, 2s);
        EXPECT_TRUE(answers.allGiven()) << c.ending;
        EXPECT_EQ(!fs::exists(journals[0]), c.removed) << c.ending;
        // A program the ending left open is closed without questions, so the next case starts
        // clean.
        if (!app->closed()) {
            app->mainFrame()->closeWithoutQuestions();
        }
    }
}

// The window's Run command with its dialogs answered; a frame first makes it available.
void runWith(CTavApp& app, std::deque<ModalAnswers::Answer> dialogs) {
    // An empty frame first, because Run needs a reading before it is available.
    app.document().live().recording().acceptReading({}, 1796571800);
    ModalAnswers answers(std::move(dialogs));
    app.mainFrame()->runCommand(cmd::kRun);
    EXPECT_TRUE(answers.allGiven()) << "Run's dialogs";
}

// `count` samples from the frame that starts the recording at `start` on, then Stop.
void recordThenStop(CTavApp& app, int count, CalendarTime start) {
    // Each sample comes from a frame one second after the last, followed by a tick, then Stop.
    RecordingControl& control = app.document().live().recording();
    for (int i = 0; i < count; ++i) {
        control.acceptReading({21.0f + float(i), 25.0f, 3.0f, 1.0f, 0.5f}, start + i);
        control.sampleTimerTick();
    }
    app.mainFrame()->runCommand(cmd::kStop);
}

void closeWithNo(CTavApp& app) {
    ModalAnswers answers({[](QWidget* m) { answerCloseQuestion(m, QMessageBox::No); }});
    app.mainFrame()->close();
    EXPECT_TRUE(answers.allGiven()) << "the close question";
    EXPECT_TRUE(app.closed());
}

// Every "No" that gives a recording up takes its journal with it, also of a restored
// recording and of one a later Run replaced: the next start has nothing to offer. A Yes
// whose save failed, and a No whose Run was not carried out, gave nothing up.
TEST_F(JournalWindow, ARecordingGivenUpWithNoIsNotOfferedAgain) {
    // Each of the three recordings starts 100 seconds after the one before.
    constexpr CalendarTime kFirst = 1796571900;
    constexpr CalendarTime kSecond = kFirst + 100;
    constexpr CalendarTime kThird = kFirst + 200;
    struct Case {
        const char* sequence;
        bool restoreFirst;
        std::function<void(CTavApp&)> steps;
        // The samples of the recording the next start asks about; 0 when it asks nothing.
        int offeredSamples;
    };
    const auto no = answerQuestion(QMessageBox::No);
    const fs::path& folder = settings;
    const Case cases[] = {
        {"Run, Stop; Run and No, Stop; close and No", false,
         [&](CTavApp& app) {
             runWith(app, {rateOfOneSecond()});
             recordThenStop(app, 3, kFirst);
             runWith(app, {no, rateOfOneSecond()});
             recordThenStop(app, 4, kSecond);
             closeWithNo(app);
         },
         0},
        {"three recordings, each given up at the next Run; close and No", false,
         [&](CTavApp& app) {
             runWith(app, {rateOfOneSecond()});
             recordThenStop(app, 3, kFirst);
             runWith(app, {no, rateOfOneSecond()});
             recordThenStop(app, 4, kSecond);
             runWith(app, {no, rateOfOneSecond()});
             recordThenStop(app, 5, kThird);
             closeWithNo(app);
         },
         0},
        {"Restore; Run and No, Stop; close and No", true,
         [&](CTavApp& app) {
             runWith(app, {no, rateOfOneSecond()});
             recordThenStop(app, 4, kSecond);
             closeWithNo(app);
         },
         0},
        {"Run, Stop; Run and Yes whose save fails, Stop; close and No", false,
         [&](CTavApp& app) {
             runWith(app, {rateOfOneSecond()});
             recordThenStop(app, 3, kFirst);
             // The export cannot take the place of a folder that holds a file.
             fs::create_directories(folder / "blocked.csv");
             std::ofstream(folder / "blocked.csv" / "inside") << "kept";
             QString failure;
             runWith(app, {answerQuestion(QMessageBox::Yes),
                           [](QWidget* m) { answerSaveDialog(m, "blocked"); }, readMessage(failure),
                           rateOfOneSecond()});
             EXPECT_FALSE(failure.isEmpty());
             recordThenStop(app, 4, kSecond);
             closeWithNo(app);
         },
         3},
        {"Run, Stop; Run and No, the rate dialog cancelled; the program ends unclosed", false,
         [&](CTavApp& app) {
             runWith(app, {rateOfOneSecond()});
             recordThenStop(app, 3, kFirst);
             // Cancelling the rate stops Run from being carried out, so No gave nothing up.
             // Resetting the app then ends the program without closing it.
             runWith(app, {no, cancelRate()});
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        fs::remove_all(settings);
        fs::create_directories(settings);
        if (c.restoreFirst) {
            test::plantJournal(settings, recording);
        }
        std::unique_ptr<CTavApp> app;
        {
            // The restore question is answered only when a journal was planted.
            ModalAnswers restored(c.restoreFirst ? std::deque<ModalAnswers::Answer>{restore()}
                                                 : std::deque<ModalAnswers::Answer>{});
            app = start();
            ASSERT_TRUE(restored.allGiven());
        }
        c.steps(*app);
        // The program is destroyed before the folder is checked and the next start is made.
        app.reset();

        // One journal stays exactly when a recording is still to be offered.
        EXPECT_EQ(filesIn(settings, kJournalExtension).size(), c.offeredSamples > 0 ? 1u : 0u);
        QString asked;
        QString said;
        // The next start answers a restore question and reads a message if either appears. For
        // cases that offer nothing, both strings must stay empty.
        ModalAnswers next({restore(&asked), readMessage(said)});
        auto again = start();
        if (c.offeredSamples > 0) {
            EXPECT_TRUE(asked.contains(
                QStringLiteral("a recording of %1 samples from ").arg(c.offeredSamples)))
                << asked.toStdString();
        } else {
            EXPECT_TRUE(asked.isEmpty()) << asked.toStdString();
        }
        // No message means no older journal was written out as a file on this start.
        EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        again->mainFrame()->closeWithoutQuestions();
    }
}

// With nowhere to keep a journal the recording goes on, and the status bar says why.
TEST(JournalProblems, AJournalThatCannotBeStartedIsToldInTheStatusBar) {
    test::TempDir documents;
    const fs::path blocked = documents.path() / "Quelm";
    // A plain file takes the settings folder's name, so the folder cannot be created and no
    // journal can be kept.
    std::ofstream(blocked) << "not a folder";
    CTavDoc doc(documents.path());
    CMainFrame frame(doc);
    frame.show();
    QApplication::processEvents();
    RecordingControl& recording = doc.live().recording();
    recording.acceptReading({21.0f, 25.0f, 3.0f, 1.0f, 0.5f}, 1796571900);
    PresetRunPrompts rate(1);
    recording.run(rate);
    recording.acceptReading({22.0f, 25.0f, 3.0f, 1.0f, 0.5f}, 1796571901);
    recording.sampleTimerTick();

    // The sample is still recorded without a journal, and the status bar names the blocked path.
    EXPECT_EQ(doc.live().store().sampleCount(), 1);
    const QString said = frame.timedMessageText();
    EXPECT_TRUE(said.startsWith("The recording is not kept safe against a crash.") &&
                said.contains(QString::fromStdString(blocked.string())))
        << said.toStdString();
}

} // namespace
} // namespace quelm
