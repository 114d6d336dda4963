/*
 * Checks how the Y axis gain and offset are picked from their tables by list position, with
 * defaults for positions outside a table, and how the positions are stored in a settings file.
 * yScaleFromIndices and readYScale map positions to values. applyYAxisSelection changes only the
 * parts whose selection lies in a table. yScaleOfValues accepts only pairs found in the tables.
 * The fixture gives each test a SettingsFile in its own temporary folder.
 */
#include "core/realtime/y_scale.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <fstream>
#include <sstream>

namespace quelm::test {
namespace {

struct IndexCase {
    YAxisIndices indices;
    YScale scale;

    friend void PrintTo(const IndexCase& c, std::ostream* out) {
        *out << "gain " << c.indices.gain << ", offset " << c.indices.offset;
    }
};

class ScaleAtStart : public ::testing::TestWithParam<IndexCase> {};

// The out-of-table cases show the default values, gain 10 and offset 0.
TEST_P(ScaleAtStart, MapsPositionsAndFallsBackToDefaults) {
    EXPECT_EQ(yScaleFromIndices(GetParam().indices), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(
    YScale, ScaleAtStart,
    ::testing::Values(IndexCase{{3, 0}, {10, 0}}, IndexCase{{0, 4}, {1, -5}},
                      IndexCase{{11, 2}, {100000, 5}}, IndexCase{{9, 3}, {1000, -2}},
                      // Outside a table: that value takes its default position.
                      IndexCase{{12, 1}, {10, 2}}, IndexCase{{-1, 5}, {10, 0}},
                      IndexCase{{8, -3}, {500, 0}}));

TEST(YScale, SelectionOutsideItsTableLeavesTheValue) {
    YScale scale{50, -2};
    // kNoSelection keeps gain 50, and offset position 2 sets 5. Then gain position 10 sets 10000,
    // while offset position 7, outside its table, keeps 5.
    applyYAxisSelection(scale, {kNoSelection, 2});
    EXPECT_EQ(scale, (YScale{50, 5}));
    applyYAxisSelection(scale, {10, 7});
    EXPECT_EQ(scale, (YScale{10000, 5}));
}

TEST(YScale, ValuesAreTakenOnlyFromTheTables) {
    EXPECT_EQ(yScaleOfValues(100000, -5), (YScale{100000, -5}));
    EXPECT_EQ(yScaleOfValues(1, 0), (YScale{1, 0}));
    EXPECT_EQ(yScaleOfValues(0, 0), std::nullopt) << "a gain of 0 would divide by zero";
    EXPECT_EQ(yScaleOfValues(10, 3), std::nullopt);
    // Only values found in the tables are accepted, so an offset of 3 or a negative gain gives
    // nullopt.
    EXPECT_EQ(yScaleOfValues(-10, 0), std::nullopt);
}

class YAxisSettings : public ::testing::Test {
protected:
    std::string fileText() const {
        std::ifstream in(settings.file());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeFile(const std::string& text) const {
        settings.ensureFolder();
        // The folder must exist before the file can be opened for writing.
        std::ofstream(settings.file()) << text;
    }

    TempDir docs;
    SettingsFile settings{docs.path()};
};

TEST_F(YAxisSettings, DefaultsWhenNoFileAndFolderCreated) {
    // Reading without a file gives the default positions and creates the folder, but not the file.
    EXPECT_EQ(readYAxisIndices(settings), (YAxisIndices{3, 0}));
    EXPECT_EQ(readYScale(settings), (YScale{10, 0}));
    EXPECT_TRUE(std::filesystem::is_directory(settings.folder()));
    EXPECT_FALSE(std::filesystem::exists(settings.file()));
}

TEST_F(YAxisSettings, RoundTripOfSelections) {
    ASSERT_TRUE(writeYAxisIndices(settings, {10, 4}).ok());
    EXPECT_EQ(readYAxisIndices(settings), (YAxisIndices{10, 4}));
    EXPECT_EQ(readYScale(settings), (YScale{10000, -5}));
    const std::string text = fileText();
    EXPECT_NE(text.find("[YGAINInfo]"), std::string::npos);
    EXPECT_NE(text.find("GAIN num=10"), std::string::npos);
    EXPECT_NE(text.find("OFFSET num=4"), std::string::npos);
    EXPECT_LT(text.find("GAIN num"), text.find("OFFSET num")) << "gain is written first";
}

TEST_F(YAxisSettings, NoSelectionIsWrittenAsMinusOneAndReadBackAsDefault) {
    ASSERT_TRUE(writeYAxisIndices(settings, {kNoSelection, 2}).ok());
    EXPECT_NE(fileText().find("GAIN num=-1"), std::string::npos);
    // The -1 is read back as a position. Only the conversion to a scale turns it into the default
    // gain of 10.
    EXPECT_EQ(readYAxisIndices(settings), (YAxisIndices{-1, 2}));
    EXPECT_EQ(readYScale(settings), (YScale{10, 5}));
}

TEST_F(YAxisSettings, HandEditedOutOfTableIndexKeepsItsNumberForTheDialog) {
    // Reading keeps the leading digits, so 3junk reads as 3. The out-of-table 12 stays as written,
    // while the scale falls back to gain 10.
    writeFile("[YGAINInfo]\nGAIN num=12\n[YOFFSETInfo]\nOFFSET num=3junk\n");
    EXPECT_EQ(readYAxisIndices(settings), (YAxisIndices{12, 3}));
    EXPECT_EQ(readYScale(settings), (YScale{10, -2}));
}

} // namespace
} // namespace quelm::test
