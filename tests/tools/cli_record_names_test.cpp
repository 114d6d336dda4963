// quelm-cli record never replaces a file it did not find at its start: two recordings of one
// FILE at once, two series of one name at once, and a numbered file that appears while a
// series records each keep every file; a name taken meanwhile goes to the next free one.

#include "core/formats/data_file.h"
#include "core/formats/recording_journal.h"
#include "core/formats/save_paths.h"

#include "support/journal_watch.h"
#include "support/temp_dir.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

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

struct Finished {
    int exitCode = -1;
    std::string err;
};

Finished finish(QProcess& p) {
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitCode(), p.readAllStandardError().toStdString()};
}

// The data files in `folder` and the samples each holds (-1 for none); a recording's export
// is beside it.
std::map<std::string, int> samplesByFile(const fs::path& folder) {
    std::map<std::string, int> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".RavDat") {
            const Result<Recording> read = readDataFile(entry.path());
            files[entry.path().filename().string()] = read.ok() ? read->sampleCount() : -1;
            EXPECT_TRUE(!read.ok() || fs::exists(exportPathFor(entry.path()))) << entry.path();
        }
    }
    return files;
}

TEST(CliRecordNames, TwoRecordingsOfOneFileAtOnceKeepBothAndTheLaterSaysWhere) {
    test::TempDir dir;
    const QStringList arguments = {"record",  "--simulate", "--rate", "1",
                                   "--count", "3",          "-o",     q(dir.path() / "hall")};
    QProcess first;
    QProcess second;
    first.start(QUELM_CLI_PATH, arguments);
    second.start(QUELM_CLI_PATH, arguments);
    const Finished a = finish(first);
    const Finished b = finish(second);

    EXPECT_EQ(samplesByFile(dir.path()),
              (std::map<std::string, int>{{"hall (2).RavDat", 3}, {"hall.RavDat", 3}}))
        << a.err << b.err;
    // One of them got the name it was given; the other says its name was taken.
    EXPECT_EQ(std::multiset<int>({a.exitCode, b.exitCode}), std::multiset<int>({0, 1}))
        << a.err << b.err;
    const std::string& later = a.exitCode == 1 ? a.err : b.err;
    EXPECT_NE(later.find((dir.path() / "hall.RavDat").string() +
                         " was taken by another program meanwhile; nothing there was replaced"),
              std::string::npos)
        << later;
    EXPECT_NE(later.find("to " + (dir.path() / "hall (2).RavDat").string()), std::string::npos)
        << later;
}

TEST(CliRecordNames, TwoSeriesOfOneNameAtOnceAndAFileCopiedInMeanwhileKeepEveryFile) {
    test::TempDir dir;
    const QStringList arguments = {"record", "--simulate", "--rate", "1",  "--count",
                                   "4",      "--split",    "2",      "-o", q(dir.path() / "run")};
    QProcess first;
    QProcess second;
    first.start(QUELM_CLI_PATH, arguments);
    second.start(QUELM_CLI_PATH, arguments);
    // While they record their first files, somebody copies a third run's file in by hand.
    ASSERT_EQ(test::waitForJournaled(dir.path(), 2, 1, first).size(), 2u);
    const fs::path copied = dir.path() / "run-0003.RavDat";
    std::ofstream(copied) << "copied in by hand";
    const Finished a = finish(first);
    const Finished b = finish(second);
    EXPECT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(b.exitCode, 0) << b.err;

    EXPECT_EQ(contents(copied), "copied in by hand");
    std::map<std::string, int> files = samplesByFile(dir.path());
    files.erase(copied.filename().string());
    // Eight samples in four files of two, none replaced, whichever took which number.
    ASSERT_EQ(files.size(), 4u) << a.err << b.err;
    for (const auto& [name, samples] : files) {
        EXPECT_EQ(samples, 2) << name;
    }
    EXPECT_TRUE(journalFiles(dir.path()).empty()) << a.err << b.err;
}

// A record of FILE killed before it saved left its journal: the next record of FILE saves
// it first, says so, and records its own beside it.
TEST(CliRecordNames, ARecordOfAFileWhoseJournalWasLeftBehindSavesThatFirst) {
    struct Case {
        const char* what;
        QStringList options;
        const char* file;        // FILE of -o
        const char* leftFor;     // the file the journal left behind was meant for
        const char* leftSavedAs; // where it goes
        const char* recordedAs;  // where the new recording goes
    };
    const Case cases[] = {
        {"one file", {}, "hall", "hall.RavDat", "hall (2).RavDat", "hall.RavDat"},
        {"a series",
         {"--split", "2"},
         "run",
         "run-0002.RavDat",
         "run-0002.RavDat",
         "run-0003.RavDat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        if (c.options.contains("--split")) {
            std::ofstream(dir.path() / "run-0001.RavDat") << "the series' first file";
        }
        JournalDescription description;
        description.startTime = 1796571910;
        description.sampleRate = 1;
        JournalWriter left;
        ASSERT_TRUE(left.createIn(dir.path(), description.startTime, dir.path() / c.leftFor).ok());
        ASSERT_TRUE(left.append(description, std::vector<ChannelValues>(3)).ok());
        const fs::path journal = left.path();
        left.close();

        const QStringList arguments =
            QStringList{"record",  "--simulate", "--rate", "1",
                        "--count", "2",          "-o",     q(dir.path() / c.file)} +
            c.options;
        QProcess p;
        p.start(QUELM_CLI_PATH, arguments);
        const Finished done = finish(p);
        EXPECT_EQ(done.exitCode, 0) << done.err;
        EXPECT_NE(done.err.find("its journal " + journal.string() + " is saved as " +
                                (dir.path() / c.leftSavedAs).string()),
                  std::string::npos)
            << done.err;
        const std::map<std::string, int> files = samplesByFile(dir.path());
        EXPECT_EQ(files.at(c.leftSavedAs), 3) << done.err;
        EXPECT_EQ(files.at(c.recordedAs), 2) << done.err;
        EXPECT_TRUE(journalFiles(dir.path()).empty()) << done.err;
    }
}

} // namespace
} // namespace quelm
