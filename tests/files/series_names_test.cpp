// The names of a recording over numbered files, and where a file of a series goes when
// its own name is taken.

#include "core/saving/series_names.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace quelm {
namespace {

namespace fs = std::filesystem;

TEST(SeriesNames, NumberedNamesAreFileLessItsDataExtensionAndAFourDigitNumber) {
    struct Case {
        fs::path given;
        int number;
        fs::path named;
    };
    const Case cases[] = {
        {"/logs/hall", 1, "/logs/hall-0001.RavDat"},
        {"/logs/hall.RavDat", 2, "/logs/hall-0002.RavDat"},
        {"hall.dat", 3, "hall.dat-0003.RavDat"},
        {"26-12-06 15.45.14", 42, "26-12-06 15.45.14-0042.RavDat"},
        {"/logs/hall", 12345, "/logs/hall-12345.RavDat"},
        // Bytes that are no UTF-8 stay as they are.
        {"/logs/caf\xe9", 7, "/logs/caf\xe9-0007.RavDat"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(seriesPartPath(c.given, c.number), c.named) << c.given;
    }
}

TEST(SeriesNames, NumberingGoesOnAfterTheHighestFileOfTheSameName) {
    const std::vector<fs::path> none;
    EXPECT_EQ(seriesNumberAfterTaken("/logs/hall", none), kSeriesFirstNumber);

    const std::vector<fs::path> folder = {
        "hall-0001.RavDat",   "hall-0001.csv",
        "hall-0003.csv",      // an export left alone still takes its number
        "other-0009.RavDat",  // another recording's
        "hall-0008.txt",      // neither a data file nor an export
        "hall-12.RavDat",     // fewer digits than ours
        "hall-0007.RavDat.1", // not ending in an extension of ours
        "hall-00x9.RavDat",   "hall.RavDat",   "hall-.csv", "xhall-0009.RavDat",
    };
    EXPECT_EQ(seriesNumberAfterTaken("/logs/hall", folder), 4);
    EXPECT_EQ(seriesNumberAfterTaken("/logs/hall.RavDat", folder), 4);
    EXPECT_EQ(seriesNumberAfterTaken("/logs/other", folder), 10);
    EXPECT_EQ(seriesNumberAfterTaken("hall", {"hall-9999.RavDat", "hall-10000.csv"}), 10001);
}

TEST(SeriesNames, APartKnowsItsSeriesAndOtherNamesHaveNone) {
    const auto part = seriesPartOf("/logs/hall-0003.RavDat");
    ASSERT_TRUE(part.has_value());
    EXPECT_EQ(part->given, fs::path("/logs/hall"));
    EXPECT_EQ(part->number, 3);
    EXPECT_EQ(seriesPartOf("/logs/run-2-12345.RavDat")->given, fs::path("/logs/run-2"));
    for (const char* other : {"/logs/hall.RavDat", "/logs/hall-12.RavDat", "/logs/hall-0003.csv",
                              "/logs/-0003.RavDat", "/logs/26-12-13 18.46.12.RavDat"}) {
        EXPECT_FALSE(seriesPartOf(other).has_value()) << other;
    }
}

TEST(SeriesNames, APartWhoseNumberIsTakenGoesAfterEveryPartTheFolderHolds) {
    test::TempDir dir;
    for (const char* name : {"hall-0003.RavDat", "hall-0009.csv", "other-0020.RavDat"}) {
        std::ofstream(dir.path() / name) << "taken";
    }
    const CandidateNames names = seriesNames("/logs/hall", 3);
    EXPECT_EQ(names(dir.path(), 1), fs::path("hall-0003.RavDat"));
    EXPECT_EQ(names(dir.path(), 2), fs::path("hall-0010.RavDat"));
    EXPECT_EQ(names(dir.path(), 3), fs::path("hall-0011.RavDat"));
    EXPECT_EQ(seriesNames("/logs/hall", 12)(dir.path(), 2), fs::path("hall-0013.RavDat"));
}

} // namespace
} // namespace quelm
