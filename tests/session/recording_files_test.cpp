// Where a recording's samples go: one file, or numbered files cut at a number of samples,
// named after FILE and numbered on after the files an earlier recording left.

#include "core/session/recording_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quelm {
namespace {

namespace fs = std::filesystem;
using Next = RecordingFiles::Next;

// Commits as a recorder makes them: the samples in the current file, which start again
// at 0 after each file is saved.
struct Cut {
    std::vector<Next> nexts;
    std::vector<fs::path> files; // each file when it was left
};
Cut commitAll(RecordingFiles& files, int commits) {
    Cut cut;
    int inFile = 0;
    for (int i = 0; i < commits; ++i) {
        const Next next = files.committed(++inFile);
        cut.nexts.push_back(next);
        if (next != Next::Record) {
            cut.files.push_back(files.current());
        }
        if (next == Next::NextFile) {
            files.nextFile();
            inFile = 0;
        }
    }
    return cut;
}

TEST(RecordingFiles, ANumberedRecordingIsCutAtTheFileSizeAndEndsAtItsTarget) {
    RecordingFiles five = RecordingFiles::numbered("/logs/hall", 2, 5, 1);
    const Cut fiveCut = commitAll(five, 5);
    EXPECT_EQ(fiveCut.nexts, (std::vector<Next>{Next::Record, Next::NextFile, Next::Record,
                                                Next::NextFile, Next::End}));
    EXPECT_EQ(fiveCut.files,
              (std::vector<fs::path>{"/logs/hall-0001.RavDat", "/logs/hall-0002.RavDat",
                                     "/logs/hall-0003.RavDat"}));
    EXPECT_EQ(five.recorded(), 5);
    EXPECT_TRUE(five.targetReached());

    // A target that fills the last file ends it there, with no empty file after it.
    RecordingFiles four = RecordingFiles::numbered("/logs/hall", 2, 4, 7);
    EXPECT_EQ(commitAll(four, 4).nexts,
              (std::vector<Next>{Next::Record, Next::NextFile, Next::Record, Next::End}));
    EXPECT_EQ(four.current(), "/logs/hall-0008.RavDat");

    RecordingFiles untilStopped = RecordingFiles::numbered("/logs/hall", 3, 0, 1);
    const Cut endless = commitAll(untilStopped, 9);
    EXPECT_EQ(std::count(endless.nexts.begin(), endless.nexts.end(), Next::End), 0);
    EXPECT_EQ(std::count(endless.nexts.begin(), endless.nexts.end(), Next::NextFile), 3);
    EXPECT_FALSE(untilStopped.targetReached());
}

TEST(RecordingFiles, ARecordingThatFitsOneFileIsSavedAsFile) {
    EXPECT_FALSE(RecordingFiles::fitsOneFile(0)) << "until stopped";
    EXPECT_TRUE(RecordingFiles::fitsOneFile(1));
    EXPECT_TRUE(RecordingFiles::fitsOneFile(RecordingFiles::kMostSamplesPerFile));
    EXPECT_FALSE(RecordingFiles::fitsOneFile(RecordingFiles::kMostSamplesPerFile + 1));

    RecordingFiles one = RecordingFiles::oneFile("/logs/hall.RavDat", 3);
    EXPECT_FALSE(one.isNumbered());
    const Cut cut = commitAll(one, 3);
    EXPECT_EQ(cut.nexts, (std::vector<Next>{Next::Record, Next::Record, Next::End}));
    EXPECT_EQ(cut.files, std::vector<fs::path>{"/logs/hall.RavDat"});
}

} // namespace
} // namespace quelm
