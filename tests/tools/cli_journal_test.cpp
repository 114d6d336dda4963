// quelm-cli record's journal and quelm-cli recover, with the real programs killed midway.

#include "core/formats/data_file.h"
#include "core/formats/recording_journal.h"
#include "core/formats/save_paths.h"
#include "core/formats/text_export.h"

#include "support/journal_watch.h"
#include "support/temp_dir.h"
#include "support/utc_time_zone.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace quelm {
namespace {

namespace fs = std::filesystem;

QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A running `quelm-cli record`.
class RecordProcess {
public:
    // The recorder runs in simulation and is asked for 50 samples, enough to keep it running while
    // the tests read its journal and kill it.
    explicit RecordProcess(const fs::path& output) {
        process_.start(QUELM_CLI_PATH,
                       {"record", "--simulate", "--rate", "1", "--count", "50", "-o", q(output)});
    }
    // The kill and wait keep a recorder from outliving its test and its temporary folder. After
    // killOutright has run, this is harmless.
    ~RecordProcess() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    RecordProcess(const RecordProcess&) = delete;
    RecordProcess& operator=(const RecordProcess&) = delete;

    void killOutright() {
        process_.kill(); // SIGKILL: no handler runs, nothing is saved
        process_.waitForFinished(5000);
        // Standard error is collected after the process ends, so the failure messages in the
        // assertions can show what the recorder printed.
        err_ += QString::fromUtf8(process_.readAllStandardError());
    }
    std::string err() const { return err_.toStdString(); }
    // Exposed so that test::waitForJournaled can be given the running process.
    QProcess& process() { return process_; }

private:
    QProcess process_;
    QString err_;
};

struct CliRun {
    // -1 stays the exit code when the program timed out or did not exit normally, so it never
    // equals an expected 0, 1 or 2.
    int exitCode = -1;
    std::string out;
    std::string err;
};

CliRun runCli(const QStringList& arguments) {
    QProcess p;
    p.start(QUELM_CLI_PATH, arguments);
    CliRun run;
    // On a timeout the program is killed and an empty run is returned, rather than output read
    // from a half-finished process.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput().toStdString();
    run.err = p.readAllStandardError().toStdString();
    return run;
}

// Splits output at each '\n'. Text after the last newline is dropped, so "a\nb" gives {"a"}.
std::vector<std::string> outputLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

Recording savedRecording(const fs::path& path) {
    Result<Recording> read = readDataFile(path);
    EXPECT_TRUE(read.ok()) << path << ": " << read.reason();
    // A failed read is recorded as a test failure and returns an empty Recording, so the caller's
    // checks fail instead of crashing.
    return read.ok() ? std::move(read.value()) : Recording{};
}

// Every sample journaled before the kill (as read from outside while the recorder ran) is
// in the recovered file with its time; at most one committed between that reading and
// the kill is there beyond them.
void expectRecovered(const fs::path& dataPath, const Recording& journaled) {
    const Recording recording = savedRecording(dataPath);
    ASSERT_GE(recording.samples.size(), journaled.samples.size());
    // The recorder may commit one more sample between the outside reading and the kill, so one
    // sample past the journaled ones is allowed.
    EXPECT_LE(recording.samples.size(), journaled.samples.size() + 1);
    EXPECT_EQ(recording.sampleRate, 1);
    for (std::size_t k = 0; k < journaled.samples.size(); ++k) {
        // exportLine compares each sample's values and time as the export writes them.
        EXPECT_EQ(exportLine(recording, k), exportLine(journaled, k)) << "sample " << k + 1;
    }
    const auto exportBytes = encodeTextExport(recording);
    // The export beside the recovered file must be the full text export of that file.
    EXPECT_EQ(contents(exportPathFor(dataPath)),
              std::string(exportBytes.begin(), exportBytes.end()));
}

class CliJournal : public ::testing::Test {
protected:
    void SetUp() override { test::useUtcTimeZone(); }

    test::TempDir dir_;
};

TEST_F(CliJournal,
       ARecordKilledOutrightLeavesAJournalThatRecoverCompletesAsItsFileBesideATakenOne) {
    RecordProcess record(dir_.path() / "x");
    // The helper reads the folder's journals while the recorder keeps running. The assertion below
    // expects exactly one journal to have been read.
    const std::vector<Recording> journaled =
        test::waitForJournaled(dir_.path(), 1, 4, record.process());
    ASSERT_EQ(journaled.size(), 1u) << record.err();
    record.killOutright();

    const std::vector<fs::path> journals = journalFiles(dir_.path());
    ASSERT_EQ(journals.size(), 1u) << record.err();
    // The recorder was killed before it finished, so its destination file does not exist yet.
    EXPECT_FALSE(fs::exists(dir_.path() / "x.RavDat"));
    // The journal names the file it was meant for, which another program took meanwhile.
    const JournalReadResult read = readJournal(journals[0]);
    ASSERT_TRUE(read.ok()) << read.reason();
    const fs::path taken = dir_.path() / "x.RavDat";
    EXPECT_EQ(read.destination, taken);
    // Creating the destination now forces recover to pick another name and to leave this file's
    // "mine" untouched.
    std::ofstream(taken) << "mine";

    const CliRun recover = runCli({"recover", q(dir_.path())});
    ASSERT_EQ(recover.exitCode, 0) << recover.err;
    fs::path second = taken;
    // The new name adds " (2)" to the stem, so "x.RavDat" becomes "x (2).RavDat".
    second.replace_filename(taken.stem().string() + " (2).RavDat");
    // recover prints the path of each data file, followed by the path of its export.
    EXPECT_EQ(outputLines(recover.out),
              (std::vector<std::string>{second.string(), exportPathFor(second).string()}));
    expectRecovered(second, journaled[0]);
    EXPECT_EQ(contents(taken), "mine");
    EXPECT_TRUE(journalFiles(dir_.path()).empty());

    // A second recover finds no journal left. It still exits 0 and says so on standard error.
    const CliRun again = runCli({"recover", q(dir_.path())});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, "");
    EXPECT_NE(again.err.find("no interrupted journal"), std::string::npos) << again.err;
}

TEST_F(CliJournal, TwoRecordsAtOnceKeepTheirOwnJournalsWhichRecoverLeavesWhileTheyRun) {
    RecordProcess first(dir_.path() / "a");
    RecordProcess second(dir_.path() / "b");
    std::vector<Recording> journaled = test::waitForJournaled(dir_.path(), 2, 2, first.process());
    ASSERT_EQ(journaled.size(), 2u) << first.err() << second.err();

    const std::vector<fs::path> journals = journalFiles(dir_.path());
    ASSERT_EQ(journals.size(), 2u);
    // Both journals report being in use while their recorders are alive.
    EXPECT_TRUE(journalInUse(journals[0]));
    EXPECT_TRUE(journalInUse(journals[1]));
    // recover skips journals that are held, reports them, and exits 0 with nothing written.
    const CliRun whileRunning = runCli({"recover", q(dir_.path())});
    EXPECT_EQ(whileRunning.exitCode, 0) << whileRunning.err;
    EXPECT_EQ(whileRunning.out, "");
    EXPECT_NE(whileRunning.err.find(journals[0].string() + " is held by another program"),
              std::string::npos)
        << whileRunning.err;
    EXPECT_EQ(journalFiles(dir_.path()), journals);

    first.killOutright();
    second.killOutright();
    const CliRun recover = runCli({"recover", q(dir_.path())});
    ASSERT_EQ(recover.exitCode, 0) << recover.err;
    const std::vector<std::string> names = outputLines(recover.out);
    ASSERT_EQ(names.size(), 4u) << recover.out;
    // Each recovered file holds one of the two recordings, whichever journal came first.
    for (const std::size_t data : {std::size_t{0}, std::size_t{2}}) {
        SCOPED_TRACE(names[data]);
        const Recording recording = savedRecording(names[data]);
        const auto match =
            std::find_if(journaled.begin(), journaled.end(), [&](const Recording& earlier) {
                // Recordings are matched by their first sample's export line. Each match is erased
                // so that the two files cannot both claim the same recording.
                return !recording.samples.empty() &&
                       exportLine(recording, 0) == exportLine(earlier, 0);
            });
        ASSERT_NE(match, journaled.end());
        expectRecovered(names[data], *match);
        journaled.erase(match);
    }
    EXPECT_TRUE(journalFiles(dir_.path()).empty());
}

TEST_F(CliJournal, RecoverSaysWhatItCouldNotReadAndKeepsIt) {
    // Every journal written here has the same description, so the two sample values tell the
    // recovered files apart.
    const JournalDescription description{
        .startTime = 1796571910, .sampleRate = 1, .units = {}, .yAxis = {}};
    {
        JournalWriter left;
        ASSERT_TRUE(left.create(dir_.path() / "left.quelm-journal").ok());
        ASSERT_TRUE(
            left.append(description, std::vector<ChannelValues>{{20.0f, 25.0f, 3.0f, 1.0f, 0.5f}})
                .ok());
    }
    const fs::path garbage = dir_.path() / "garbage.quelm-journal";
    // This journal is too short to hold a whole header, so recover cannot read it.
    std::ofstream(garbage) << "QUELMJNL\x02";

    // One -o name cannot serve two journals, so recover refuses with exit 1.
    const CliRun several = runCli({"recover", q(dir_.path()), "-o", q(dir_.path() / "one")});
    EXPECT_EQ(several.exitCode, 1);
    EXPECT_NE(several.err.find("holds 2 interrupted journals"), std::string::npos) << several.err;

    // recover still recovers the readable journal, names the one it cannot read, and exits 1
    // because of it.
    const CliRun recover = runCli({"recover", q(dir_.path())});
    EXPECT_EQ(recover.exitCode, 1);
    EXPECT_NE(recover.err.find("garbage.quelm-journal\" was not recovered. It ends inside its "
                               "header"),
              std::string::npos)
        << recover.err;
    EXPECT_EQ(outputLines(recover.out).size(), 2u) << "the whole journal is recovered still";
    // Only the unreadable journal is kept; the recovered one is gone.
    EXPECT_EQ(journalFiles(dir_.path()), std::vector<fs::path>{garbage});

    // Once only one journal remains, -o can name its output.
    fs::remove(garbage);
    {
        JournalWriter left;
        ASSERT_TRUE(left.create(dir_.path() / "other.quelm-journal").ok());
        ASSERT_TRUE(
            left.append(description, std::vector<ChannelValues>{{21.0f, 25.0f, 3.0f, 1.0f, 0.5f}})
                .ok());
    }
    const CliRun named = runCli({"recover", q(dir_.path()), "-o", q(dir_.path() / "one")});
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_EQ(outputLines(named.out),
              (std::vector<std::string>{(dir_.path() / "one.RavDat").string(),
                                        (dir_.path() / "one.csv").string()}));
    // 21.0 is the AirT of the journal just written, which confirms that "one" came from it.
    EXPECT_EQ(savedRecording(dir_.path() / "one.RavDat").samples.at(0)[AirT], 21.0f);

    // A missing folder is exit 1; two folder arguments are a usage error, exit 2.
    EXPECT_EQ(runCli({"recover", q(dir_.path() / "missing")}).exitCode, 1);
    EXPECT_EQ(runCli({"recover", "a", "b"}).exitCode, 2);
}

} // namespace
} // namespace quelm
