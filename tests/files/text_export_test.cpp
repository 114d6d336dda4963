/*
 * Checks the tab-separated text export that a save writes beside its data file: the whole file's
 * bytes against a hand-written golden, the text of each value cell, the number, date and time
 * cells, and the default names of a save and its export. recording() builds a Recording from
 * samples, a unit state, a start and a rate. exportLine gives one sample's line, which cellsOf
 * splits into the eight cells the tests index. The fixture sets UTC so times match the goldens,
 * and the one test that switches zone restores UTC itself.
 */
#include "core/formats/data_file.h"
#include "core/formats/save_paths.h"
#include "core/formats/text_export.h"
#include "core/saving/save_command.h"

#include "support/golden_refresh.h"
#include "support/temp_dir.h"
#include "support/utc_time_zone.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace quelm::test {
namespace {

// 2026-12-06 15:45:10 UTC.
constexpr std::int64_t kStart = 1796571910;

const DisplayUnitState kCelsiusMetres{.tempInF = 0,
                                      .tempUnitText = "C",
                                      .velocityUnitIndex = MetresPerSecond,
                                      .velocityUnitText = "m/s",
                                      .velocityFactor = 1.0f};
// Both units change in this state, so it serves Fahrenheit temperature cells and ft/min velocity
// cells alike.
const DisplayUnitState kFahrenheitFeet{.tempInF = 1,
                                       .tempUnitText = "F",
                                       .velocityUnitIndex = FeetPerMinute,
                                       .velocityUnitText = "ft/min",
                                       .velocityFactor = 196.87f};
const DisplayUnitState kCelsiusKmh{.tempInF = 0,
                                   .tempUnitText = "C",
                                   .velocityUnitIndex = KmPerHour,
                                   .velocityUnitText = "km/h",
                                   .velocityFactor = 3.6f};

// start goes through recordingStartAt; the default rate of 2 is what puts samples two seconds
// apart in NumbersDatesAndTimes.
Recording recording(std::vector<ChannelValues> samples, DisplayUnitState units,
                    std::int64_t start = kStart, std::int32_t rate = 2) {
    Recording r;
    r.samples = std::move(samples);
    r.start = recordingStartAt(start);
    r.sampleRate = rate;
    r.units = std::move(units);
    return r;
}

// The recording of export_three_samples.csv and three_samples.RavDat.
Recording threeSamples() {
    // The second row has no AirT or CMM and holds the IR over-range mark. The third holds the IR
    // under-range mark and a CMM of 9.9996.
    return recording({{21.5f, 24.75f, 1.237f, 12.34f, 0.5f},
                      {kNoData, kIrOverRange, 3.0f, 123.4f, kNoData},
                      {22.25f, kIrUnderRange, 0.0f, 1234.0f, 9.9996f}},
                     kCelsiusMetres);
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits at tabs; getline drops an empty last cell after a trailing tab, so the cell-count checks
// below catch one too.
std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, '\t')) {
        cells.push_back(cell);
    }
    return cells;
}

class TextExportTest : public ::testing::Test {
protected:
    void SetUp() override { useUtcTimeZone(); }
};

TEST_F(TextExportTest, ThreeSamplesMatchTheHandWrittenFile) {
    const Recording r = threeSamples();
    // The golden is compared byte for byte, line ends included, so it is opened in binary mode.
    std::ifstream golden(QUELM_TEST_DATA "/export_three_samples.csv", std::ios::binary);
    ASSERT_TRUE(golden) << "golden file missing";
    const std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(golden),
                                             std::istreambuf_iterator<char>()};
    EXPECT_EQ(encodeTextExport(r), expected);
}

// What a save puts on the disk, read back byte for byte: no line end or character is
// translated on the way, on any system.
TEST_F(TextExportTest, ASavedRecordingIsTheGoldenFilesOnDisk) {
    const Recording r = threeSamples();
    TempDir dir;
    const auto data = dir.path() / "three.RavDat";
    // The save writes the data file and, beside it, the export at the path exportPathFor gives.
    ASSERT_TRUE(writeRecordingFiles(data, r).ok());
    const std::string golden = QUELM_TEST_DATA "/three_samples.RavDat";
    // Refreshing copies only the data file's golden; the export golden is the hand-written one and
    // is never rewritten.
    if (refreshingGoldenFiles()) {
        std::filesystem::copy_file(data, golden, std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_EQ(fileBytes(data), fileBytes(golden));
    EXPECT_EQ(fileBytes(exportPathFor(data)),
              fileBytes(QUELM_TEST_DATA "/export_three_samples.csv"));
    const Result<Recording> read = readDataFile(data);
    ASSERT_TRUE(read.ok()) << read.reason();
    // Reading the saved file back gives the same samples, marks and missing readings included.
    EXPECT_EQ(read->samples, r.samples);
}

TEST_F(TextExportTest, NoSamplesGiveTheHeaderAlone) {
    // Two leading bytes, then two bytes per character: the character's own byte followed by a zero
    // byte.
    std::vector<std::uint8_t> expected = {0xFF, 0xFE};
    for (const char c : std::string("NO\tAirT\tIRT\tAirV\tCFM\tCMM\tDATE\tTIME\r\n")) {
        expected.push_back(static_cast<std::uint8_t>(c));
        expected.push_back(0x00);
    }
    EXPECT_EQ(encodeTextExport(recording({}, kCelsiusMetres)), expected);
}

TEST_F(TextExportTest, ValueCells) {
    struct Case {
        const char* name;
        const DisplayUnitState& units;
        ChannelValues sample;
        std::size_t cell; // 1 AirT, 2 IRT, 3 AirV, 4 CFM, 5 CMM
        std::string expected;
    };
    const ChannelValues ok = {20.0f, 20.0f, 1.0f, 1.0f, 1.0f};
    const auto with = [&ok](std::size_t channel, float value) {
        ChannelValues v = ok;
        v[channel] = value;
        return v;
    };
    // A missing value keeps its unit on AirT, IRT and AirV, while CFM and CMM have none. IRT and
    // AirV outside m/s are cut, not rounded: 24.79 gives 24.7 where the CSV export gives 24.8,
    // 196.87 ft/min gives 196.8 and 3.6 km/h gives 3.5. AirT -0.04 keeps its minus sign as
    // "-0.0C". CFM drops one decimal at each of 10, 100 and 1000.
    const Case cases[] = {
        {"missing AirT keeps its unit", kCelsiusMetres, with(AirT, kNoData), 1, "----C"},
        {"AirT one decimal", kCelsiusMetres, with(AirT, 21.5f), 1, "21.5C"},
        {"AirT in Fahrenheit", kFahrenheitFeet, with(AirT, 21.5f), 1, "70.7F"},
        {"AirT just below freezing", kCelsiusMetres, with(AirT, -0.04f), 1, "-0.0C"},
        {"IRT cut, not rounded", kCelsiusMetres, with(IrT, 24.79f), 2, "24.7C"},
        {"negative IRT cut toward zero", kCelsiusMetres, with(IrT, -3.18f), 2, "-3.1C"},
        {"missing IRT", kFahrenheitFeet, with(IrT, kNoData), 2, "----F"},
        {"AirV in m/s, two decimals", kCelsiusMetres, with(AirV, 1.237f), 3, "1.24m/s"},
        {"AirV in ft/min, cut", kFahrenheitFeet, with(AirV, 1.0f), 3, "196.8ft/min"},
        {"AirV in km/h, cut", kCelsiusKmh, with(AirV, 1.0f), 3, "3.5km/h"},
        {"missing AirV keeps its unit", kCelsiusMetres, with(AirV, kNoData), 3, "----m/s"},
        {"CFM below 10", kCelsiusMetres, with(Cfm, 1.5f), 4, "1.500"},
        {"CFM below 100", kCelsiusMetres, with(Cfm, 12.34f), 4, "12.34"},
        {"CFM below 1000", kCelsiusMetres, with(Cfm, 123.4f), 4, "123.4"},
        {"CFM 1000 and above", kCelsiusMetres, with(Cfm, 1234.0f), 4, "1234"},
        {"missing CFM", kCelsiusMetres, with(Cfm, kNoData), 4, "----"},
        {"CMM has no unit", kFahrenheitFeet, with(Cmm, 0.5f), 5, "0.500"},
        {"missing CMM", kCelsiusMetres, with(Cmm, kNoData), 5, "----"},
    };
    for (const Case& c : cases) {
        const auto cells = cellsOf(exportLine(recording({c.sample}, c.units), 0));
        // Eight cells: the sample number, the five channels, the date and the time.
        ASSERT_EQ(cells.size(), 8u) << c.name;
        EXPECT_EQ(cells[c.cell], c.expected) << c.name;
    }
}

TEST_F(TextExportTest, NumbersDatesAndTimesFollowTheSampleRate) {
    // Two-second samples from 23:59:58 cross midnight on the second one.
    const Recording r =
        recording(std::vector<ChannelValues>(3, ChannelValues{}), kCelsiusMetres, 1796601598, 2);
    // The date cell starts with a space. 23:59:58 plus two seconds is 00:00:00, and the date moves
    // on with it.
    const std::vector<std::vector<std::string>> expected = {
        {"1", " 12/06/26", "23:59:58"},
        {"2", " 12/07/26", "00:00:00"},
        {"3", " 12/07/26", "00:00:02"},
    };
    for (std::size_t k = 0; k < 3; ++k) {
        const auto cells = cellsOf(exportLine(r, k));
        ASSERT_EQ(cells.size(), 8u);
        EXPECT_EQ((std::vector<std::string>{cells[0], cells[6], cells[7]}), expected[k]) << k;
    }
}

TEST_F(TextExportTest, SampleTimesAreLocalTime) {
    // CET-1 is one hour ahead of UTC, so the start's 15:45:10 prints as 16:45:10. UTC is restored
    // before the assertion, which could otherwise return with the zone still changed.
    useTimeZone("CET-1");
    const auto cells = cellsOf(exportLine(recording({ChannelValues{}}, kCelsiusMetres), 0));
    useUtcTimeZone();
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[7], "16:45:10");
}

TEST_F(TextExportTest, SaveNamesAndExportPaths) {
    EXPECT_EQ(defaultSaveName(kStart + 4), "26-12-06 15.45.14");

    // ".txt" and ".RavDat" are kept, but neither a dot in a folder's name nor the dots in
    // "15.45.14" stop .RavDat being added.
    const std::pair<const char*, const char*> typed[] = {
        {"test", "test.RavDat"},
        {"data.txt", "data.txt"},
        {"run.RavDat", "run.RavDat"},
        {"/data/run.d/test", "/data/run.d/test.RavDat"},
        {"26-12-06 15.45.14", "26-12-06 15.45.14.RavDat"},
    };
    for (const auto& [name, expected] : typed) {
        EXPECT_EQ(withDefaultExtension(name), std::filesystem::path(expected)) << name;
    }

    // Only a last ".RavDat" in exactly that case becomes .csv, so "a.RavDat.RavDat" keeps its
    // first one. Anything else, "lower.ravdat" included, gets .csv appended, and a folder named
    // x.RavDat is left alone.
    const std::pair<const char*, const char*> exports[] = {
        {"test.RavDat", "test.csv"},
        {"data.txt", "data.txt.csv"},
        {"/data/a.RavDat.RavDat", "/data/a.RavDat.csv"},
        {"lower.ravdat", "lower.ravdat.csv"},
        {"/data/x.RavDat/y", "/data/x.RavDat/y.csv"},
    };
    for (const auto& [data, expected] : exports) {
        EXPECT_EQ(exportPathFor(data), std::filesystem::path(expected)) << data;
    }
}

} // namespace
} // namespace quelm::test
