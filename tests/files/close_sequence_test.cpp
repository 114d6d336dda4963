/*
 * Checks the order in which the close sequence calls its hooks: each hook passed to
 * runCloseSequence appends a tag to a log, and the log is compared with the expected list. Fewer
 * than two samples close with no question, while two or more lead to a question whose answers and
 * save outcomes are scripted for each case. A cancelled or failed save brings the question back, a
 * No calls the declined hook, and when attended reports false, saveUnattended takes the place of
 * asking and saving. In every expected list the settings come first and the port comes last.
 */
#include "core/saving/close_sequence.h"

#include <gtest/gtest.h>

#include <deque>

namespace quelm::test {
namespace {

// A saved outcome carries a path, the cancelled one carries an empty optional path, and the failed
// one carries a failure status.
const SaveResult kSaved{std::optional<std::filesystem::path>{"rec.RavDat"}};
const SaveResult kCancelled{std::optional<std::filesystem::path>{}};
const SaveResult kFailed{Status::failure("The recording was not saved.")};

TEST(CloseSequence, SettingsFirstThenTheQuestionThenThePort) {
    using Outcomes = std::deque<SaveResult>;
    struct Case {
        const char* name;
        int sampleCount;
        // Scripted answers to the question, taken from the front, one for each time it is asked.
        std::deque<bool> answers;
        // Scripted save outcomes, taken from the front, one for each save call.
        Outcomes saves;
        std::vector<std::string> expected;
    };
    // The first two cases show the threshold: 0 and 1 sample skip the question. The last case
    // shows that a failed save, like a cancelled one, leads to the question being asked again.
    const Case cases[] = {
        {"nothing recorded", 0, {}, {}, {"settings", "port"}},
        {"one sample is not asked about", 1, {}, {}, {"settings", "port"}},
        {"No", 2, {false}, {}, {"settings", "ask", "declined", "port"}},
        {"Yes and saved", 5000, {true}, {kSaved}, {"settings", "ask", "save", "port"}},
        {"Yes, cancelled, then No",
         2,
         {true, false},
         {kCancelled},
         {"settings", "ask", "save", "ask", "declined", "port"}},
        {"Yes, failed, Yes, saved",
         2,
         {true, true},
         {kFailed, kSaved},
         {"settings", "ask", "save", "ask", "save", "port"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        // The lambdas pop from these, so each case needs its own mutable copies of the const
        // script.
        std::deque<bool> answers = c.answers;
        Outcomes saves = c.saves;
        // Designated initializers must follow the member order of the hooks struct. Hooks left out
        // here, attended and saveUnattended, get their default member initializers or are
        // value-initialized.
        runCloseSequence(c.sampleCount, {.writeSettings = [&] { log.push_back("settings"); },
                                         .askSaveBeforeClosing =
                                             [&] {
                                                 log.push_back("ask");
                                                 const bool yes = answers.front();
                                                 answers.pop_front();
                                                 return yes;
                                             },
                                         .save =
                                             [&] {
                                                 log.push_back("save");
                                                 const SaveResult outcome = saves.front();
                                                 saves.pop_front();
                                                 return outcome;
                                             },
                                         .closePort = [&] { log.push_back("port"); },
                                         .declined = [&] { log.push_back("declined"); }});
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST(CloseSequence, WithNobodyToAskTheRecordingIsSavedWithoutAQuestion) {
    // 1 and 2 straddle the threshold. With 1 sample nothing is asked. With 2, attended reports
    // false, so saveUnattended is called instead of ask or save.
    for (const int sampleCount : {1, 2}) {
        std::vector<std::string> log;
        runCloseSequence(sampleCount, {.writeSettings = [&] { log.push_back("settings"); },
                                       .askSaveBeforeClosing =
                                           [&] {
                                               log.push_back("ask");
                                               return true;
                                           },
                                       .save =
                                           [&] {
                                               log.push_back("save");
                                               return kSaved;
                                           },
                                       .closePort = [&] { log.push_back("port"); },
                                       .attended = [] { return false; },
                                       .saveUnattended = [&] { log.push_back("unattended"); }});
        const std::vector<std::string> expected =
            sampleCount < 2 ? std::vector<std::string>{"settings", "port"}
                            : std::vector<std::string>{"settings", "unattended", "port"};
        EXPECT_EQ(log, expected) << sampleCount;
    }
}

// In both cases the stop is seen through attended after a dialog returns, and it turns what would
// be a declined close or a second question into an unattended save.
TEST(CloseSequence, AStopWhileAQuestionIsShownSavesWithoutAsking) {
    // The stop dismisses what is on screen, which then reads as No or as cancelled.
    struct Case {
        const char* name;
        bool stopDuringQuestion;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"during the question", true, {"settings", "ask", "unattended", "port"}},
        {"during the Save dialog", false, {"settings", "ask", "save", "unattended", "port"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        // Set by the hook that plays the stop and read through attended, so the sequence sees the
        // stop only after that hook has returned.
        bool stopped = false;
        runCloseSequence(2, {.writeSettings = [&] { log.push_back("settings"); },
                             .askSaveBeforeClosing =
                                 [&] {
                                     log.push_back("ask");
                                     // A stop during the question makes it return false, which
                                     // would otherwise read as No and lead to declined.
                                     stopped = stopped || c.stopDuringQuestion;
                                     return !c.stopDuringQuestion;
                                 },
                             .save =
                                 [&] {
                                     log.push_back("save");
                                     // The stop arrives while the Save dialog is open and makes it
                                     // return cancelled. Without the stop, that outcome would ask
                                     // the question again.
                                     stopped = true;
                                     return kCancelled;
                                 },
                             .closePort = [&] { log.push_back("port"); },
                             .attended = [&] { return !stopped; },
                             .saveUnattended = [&] { log.push_back("unattended"); },
                             .declined = [&] { log.push_back("declined"); }});
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

} // namespace
} // namespace quelm::test
