// File > Export's rules: the name and format an answer of the dialog writes, the files it
// never replaces, the bytes it writes (the CLI's own goldens) and what it says.

#include "core/saving/table_export_command.h"

#include "core/formats/data_file.h"
#include "core/saving/save_command.h"

#include "support/table_export_recordings.h"
#include "support/temp_dir.h"
#include "support/utc_time_zone.h"
#include "support/windows_skips.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>

namespace quelm::test {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; a file that cannot be opened reads as an empty string.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes in binary mode and replaces any file already there; the temporary stream is closed, and
// so flushed, at the end of the statement.
void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The encoded data file as a string, so it can be written with put() and compared with contents().
std::string dataFileBytes(const Recording& recording) {
    const std::vector<std::uint8_t> bytes = encodeDataFile(recording);
    return std::string(bytes.begin(), bytes.end());
}

// Answers the Export dialog from a script and logs what the command asked.
class ScriptedExportPrompts : public ExportPrompts {
public:
    // Each entry is a name to type into the dialog's folder with a filter, or nothing to
    // cancel.
    std::deque<std::optional<ExportChoice>> answers;
    // One answer per confirmReplace call, taken from the front, so a test queues exactly as many
    // as the replace questions it expects.
    std::deque<bool> replaceAnswers;
    std::vector<std::string> log;

    std::optional<ExportChoice> chooseTarget(const fs::path& folder,
                                             const fs::path& name) override {
        log.push_back("dialog " + folder.filename().string() + " | " + name.string());
        // A missing or empty answer cancels without being popped, so every later call cancels as
        // well.
        if (answers.empty() || !answers.front()) {
            return std::nullopt;
        }
        ExportChoice choice = *answers.front();
        answers.pop_front();
        // The typed name is joined to the folder the dialog opened in, so the command receives a
        // full path.
        choice.path = folder / choice.path;
        return choice;
    }
    bool confirmReplace(const fs::path& path) override {
        log.push_back("replace? " + path.filename().string());
        const bool yes = replaceAnswers.front();
        replaceAnswers.pop_front();
        return yes;
    }
    // The tests compare the last entry with the failed result's reason, so what the user is shown
    // is that reason.
    void showFailure(const std::string& message) override { log.push_back("failed: " + message); }
};

// An answer as typed: the name before any extension is added, and the filter chosen in the dialog.
ExportChoice typed(const char* name, TableExportFormat filter) {
    return {name, filter};
}

class TableExportCommandTest : public testing::Test {
protected:
    // UTC keeps any time an export prints independent of the host's zone, so the written files can
    // match the goldens.
    void SetUp() override { useUtcTimeZone(); }

    // Exports celsiusRecording() from a dialog opened in the temporary folder that offers "celsius
    // export"; dataFile, when given, is the path the command treats as the recording's own data
    // file.
    ExportResult run(const std::optional<fs::path>& dataFile = std::nullopt) {
        return runTableExport(prompts_, {[] { return celsiusRecording(); }, dataFile,
                                         folder_.path(), "celsius export"});
    }
    fs::path at(const char* name) const { return folder_.path() / name; }

    TempDir folder_;
    ScriptedExportPrompts prompts_;
};

TEST(ExportTarget, TheNameSaysTheFormatElseTheFilterDoesAndAddsItsExtension) {
    using enum TableExportFormat;
    struct Case {
        const char* typed;
        TableExportFormat filter;
        const char* file;
        TableExportFormat format;
    };
    // A known extension, in any case, wins over the filter and the name is kept: "run.JSON" with
    // the CSV filter is JSON. An unknown one stays, with the filter's extension after it, so
    // "notes.txt" with JSON becomes "notes.txt.json", and the dots inside "15.45.14" count for
    // nothing either.
    const Case cases[] = {
        {"run", Csv, "run.csv", Csv},
        {"run", Json, "run.json", Json},
        {"run.JSON", Csv, "run.JSON", Json},
        {"run.csv", Json, "run.csv", Csv},
        {"notes.txt", Json, "notes.txt.json", Json},
        {"26-12-06 15.45.14 export", Csv, "26-12-06 15.45.14 export.csv", Csv},
    };
    for (const Case& c : cases) {
        const ExportChoice target = exportTargetFor(typed(c.typed, c.filter));
        EXPECT_EQ(target.path, fs::path(c.file)) << c.typed;
        EXPECT_EQ(target.format, c.format) << c.typed;
    }
}

TEST_F(TableExportCommandTest, WritesTheBytesOfQuelmCliExportForEitherFormat) {
    const std::pair<TableExportFormat, const char*> formats[] = {
        {TableExportFormat::Csv, "celsius.csv"}, {TableExportFormat::Json, "celsius.json"}};
    // Both formats run in one folder under different names, so no replace question is asked and no
    // replace answers are queued.
    for (const auto& [format, golden] : formats) {
        prompts_.answers = {typed("out", format)};
        const ExportResult result = run();
        ASSERT_TRUE(result.ok()) << result.reason();
        ASSERT_TRUE(result.value().has_value());
        const fs::path written = at(format == TableExportFormat::Csv ? "out.csv" : "out.json");
        EXPECT_EQ(result.value()->file, written);
        EXPECT_EQ(result.value()->sampleCount, 5);
        // Each written file must equal, byte for byte, the golden that table_export_test checks
        // too.
        EXPECT_EQ(contents(written), contents(kTableExportGoldens + golden)) << golden;
    }
    // The log is not cleared between formats, so its front is the first run's dialog, which offers
    // the name the command was given.
    EXPECT_EQ(prompts_.log.front(),
              "dialog " + folder_.path().filename().string() + " | celsius export");
}

TEST_F(TableExportCommandTest, CancelWritesNothingAndNoGoesBackToTheDialog) {
    // A cancelled dialog is a success with no value, not a failure.
    prompts_.answers = {std::nullopt};
    const ExportResult cancelled = run();
    ASSERT_TRUE(cancelled.ok());
    EXPECT_FALSE(cancelled.value().has_value());
    EXPECT_TRUE(fs::is_empty(folder_.path()));

    put(at("kept.json"), "older");
    prompts_.log.clear();
    // The first "kept" is refused at the replace question and the dialog opens again, now offering
    // "kept.json", the file just chosen; the second answer is accepted and the export replaces the
    // older bytes.
    prompts_.answers = {typed("kept", TableExportFormat::Json),
                        typed("kept", TableExportFormat::Json)};
    prompts_.replaceAnswers = {false, true};
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(
        prompts_.log,
        (std::vector<std::string>{
            "dialog " + folder_.path().filename().string() + " | celsius export",
            "replace? kept.json", "dialog " + folder_.path().filename().string() + " | kept.json",
            "replace? kept.json"}));
    EXPECT_EQ(contents(at("kept.json")), contents(kTableExportGoldens + "celsius.json"));
}

// A data file's name, the recording's own data file and any file that starts as a data file
// are refused with a message, and left as they were.
TEST_F(TableExportCommandTest, NeverWritesOverADataFile) {
    const std::string data = dataFileBytes(celsiusRecording());
    put(at("run.RavDat"), data);
    put(at("old.CH4"), data);
    put(at("saved.json"), data);            // a data file saved under an odd name
    put(at("cut.csv"), data.substr(0, 20)); // a data file cut short is still one
    struct Case {
        const char* typed;
        std::optional<fs::path> dataFile;
        const char* why;
    };
    // Names with a data file's extension are refused in any case, even "new.ravdat", which does
    // not exist. "saved.json" is refused as the recording's own file when passed as dataFile and
    // otherwise for its content. "cut" becomes "cut.csv", whose 20 bytes are refused as a data
    // file.
    const Case cases[] = {
        {"run.RavDat", std::nullopt, "is a data file's name"},
        {"new.ravdat", std::nullopt, "is a data file's name"},
        {"old.CH4", std::nullopt, "is a data file's name"},
        {"saved.json", at("saved.json"), "is this recording's own data file"},
        {"saved.json", std::nullopt, "is a data file: an export never replaces one"},
        {"cut", std::nullopt, "is a data file: an export never replaces one"},
    };
    for (const Case& c : cases) {
        prompts_.log.clear();
        prompts_.answers = {typed(c.typed, TableExportFormat::Csv)};
        // Only one answer is queued, so the failure being the last log entry shows the dialog is
        // not opened again after a refusal.
        const ExportResult refused = run(c.dataFile);
        ASSERT_FALSE(refused.ok()) << c.typed;
        EXPECT_TRUE(refused.reason().starts_with(kExportFailedMessage)) << refused.reason();
        EXPECT_NE(refused.reason().find(c.why), std::string::npos) << refused.reason();
        EXPECT_EQ(prompts_.log.back(), "failed: " + refused.reason()) << "the user is told";
    }
    EXPECT_EQ(contents(at("run.RavDat")), data);
    EXPECT_EQ(contents(at("saved.json")), data);
    EXPECT_EQ(contents(at("cut.csv")), data.substr(0, 20));
    EXPECT_FALSE(fs::exists(at("new.ravdat")));
}

TEST_F(TableExportCommandTest, ALinkToADataFileIsADataFile) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoSymlinks;
#else
    const std::string data = dataFileBytes(celsiusRecording());
    put(at("run.RavDat"), data);
    // The link's target is relative and resolves beside the link, so "latest.csv" leads to the
    // recording's data file and is refused as its own file.
    fs::create_symlink("run.RavDat", at("latest.csv"));
    prompts_.answers = {typed("latest.csv", TableExportFormat::Csv)};
    const ExportResult refused = run(at("run.RavDat"));
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.reason().find("own data file"), std::string::npos) << refused.reason();
    EXPECT_EQ(contents(at("run.RavDat")), data);
#endif
}

TEST_F(TableExportCommandTest, AFailedWriteSaysWhy) {
    // The subfolder does not exist, so the write itself fails.
    prompts_.answers = {typed("missing-folder/out", TableExportFormat::Csv)};
    const ExportResult failed = run();
    ASSERT_FALSE(failed.ok());
    // The reason is kExportFailedMessage, a blank line, then the details.
    EXPECT_TRUE(failed.reason().starts_with(std::string(kExportFailedMessage) + "\n\n"));
    // The reason names out.csv, so the filter's extension was added before the write failed.
    EXPECT_NE(failed.reason().find("out.csv"), std::string::npos) << failed.reason();
}

// A count of one takes "sample" and any other count "samples". A save names its data file and the
// .csv with the same stem, and exportNameFor drops the folder and .RavDat and adds " export".
TEST(ExportWords, WhatASaveAndAnExportWroteAndTheNameOffered) {
    EXPECT_EQ(exportWrittenText({"/d/run export.csv", TableExportFormat::Csv, 120}),
              "Exported 120 samples as CSV to run export.csv");
    EXPECT_EQ(exportWrittenText({"/d/one.json", TableExportFormat::Json, 1}),
              "Exported 1 sample as JSON to one.json");
    EXPECT_EQ(savedRecordingText({"/d/26-12-06 15.45.14.RavDat", 4999}),
              "Saved 4999 samples to 26-12-06 15.45.14.RavDat and 26-12-06 15.45.14.csv");
    EXPECT_EQ(savedRecordingText({"/d/hall.RavDat", 1}),
              "Saved 1 sample to hall.RavDat and hall.csv");
    EXPECT_EQ(exportNameFor("/d/hall.RavDat"), fs::path("hall export"));
    EXPECT_EQ(exportNameFor("/d/26-12-06 15.45.14.RavDat"), fs::path("26-12-06 15.45.14 export"));
}

} // namespace
} // namespace quelm::test
