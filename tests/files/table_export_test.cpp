// The CSV and JSON exports: their golden files, the units a column holds, and the
// quoting and escaping of odd texts.

#include "core/formats/csv_export.h"
#include "core/formats/json_export.h"

#include "support/golden_refresh.h"
#include "support/table_export_recordings.h"
#include "support/utc_time_zone.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

namespace quelm::test {
namespace {

// Reads a whole file as raw bytes; a missing or unreadable file gives an empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compares `made` with the golden file `name`, or writes it there while refreshing.
void expectGolden(const std::string& made, const std::string& name) {
    const std::string path = kTableExportGoldens + name;
    // While refreshing, the made text becomes the golden and nothing is compared, so every golden
    // check passes in that mode.
    if (refreshingGoldenFiles()) {
        std::ofstream(path, std::ios::binary) << made;
        return;
    }
    const std::string golden = contents(path);
    // A missing golden reads as empty, so it is reported as missing rather than as a difference.
    ASSERT_FALSE(golden.empty()) << "golden file missing: " << path;
    EXPECT_EQ(made, golden) << name;
}

// Names are numbered from 1, "part1.RavDat" for the first recording, which is why the refusals
// below call the third recording "part3.RavDat".
std::vector<std::string> namesFor(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        names.push_back("part" + std::to_string(i + 1) + ".RavDat");
    }
    return names;
}

std::string csvOf(const std::vector<Recording>& recordings) {
    const Result<std::string> csv = encodeCsvExport(recordings, namesFor(recordings.size()));
    EXPECT_TRUE(csv.ok()) << csv.reason();
    // A refusal fails the test here and returns empty text, which then fails the golden comparison
    // as well.
    return csv.ok() ? csv.value() : std::string{};
}

class TableExportTest : public ::testing::Test {
protected:
    void SetUp() override { useUtcTimeZone(); }
};

TEST_F(TableExportTest, ExportsMatchTheirGoldenFiles) {
    const struct {
        const char* name; // the goldens' name without .csv or .json
        std::vector<Recording> recordings;
    } cases[] = {
        {"celsius", {celsiusRecording()}},
        {"fahrenheit_parts", fahrenheitParts()},
        {"odd_unit", {oddUnitRecording()}},
    };
    for (const auto& c : cases) {
        expectGolden(csvOf(c.recordings), std::string(c.name) + ".csv");
        // Each case is checked in both formats against goldens with the same base name;
        // fahrenheit_parts puts all of its recordings into one export.
        expectGolden(encodeJsonExport(c.recordings), std::string(c.name) + ".json");
    }
}

// Each value is the recorded one in the units the meter showed, rounded (halves away from
// zero) to the resolution the meter's display gives that channel in that unit: never the
// read-outs' cut, which takes half a digit off before printing.
TEST_F(TableExportTest, ValuesAreRoundedToTheMetersResolutionInTheShownUnit) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // The temperature text follows tempInF alone. velocityFactor turns a stored m/s value into the
    // shown unit, so 1.0 m/s in ft/min is 196.87 and prints as 196.9.
    const auto units = [](std::uint8_t tempInF, VelocityUnit velocity, const char* text,
                          float factor) {
        return DisplayUnitState{.tempInF = tempInF,
                                .tempUnitText = tempInF != 0 ? "F" : "C",
                                .velocityUnitIndex = velocity,
                                .velocityUnitText = text,
                                .velocityFactor = factor};
    };
    const DisplayUnitState celsius = units(0, MetresPerSecond, "m/s", 1.0f);
    const DisplayUnitState fahrenheit = units(1, FeetPerMinute, "ft/min", 196.87f);
    const DisplayUnitState kmh = units(0, KmPerHour, "km/h", 3.6f);
    const DisplayUnitState mph = units(0, MilesPerHour, "MPH", 2.24f);
    const DisplayUnitState knots = units(0, Knots, "knots", 1.944f);
    const struct {
        Channel channel;
        // The value as recorded, in degrees Celsius and m/s whatever the shown units: 21.0 shown
        // in Fahrenheit prints as 69.8.
        float stored;
        // A reference to one of the unit states above, which outlive the array.
        const DisplayUnitState& units;
        // The expected text, or no value for a reading the export leaves out.
        std::optional<std::string> value;
    } cases[] = {
        // Tenths of a degree, in either unit.
        {IrT, 21.0f, celsius, "21.0"},
        {IrT, 21.5f, celsius, "21.5"},
        {IrT, 24.79f, celsius, "24.8"},
        {AirT, 21.0f, celsius, "21.0"},
        {AirT, 21.25f, celsius, "21.3"},
        {AirT, -21.25f, celsius, "-21.3"},
        {IrT, -3.18f, celsius, "-3.2"},
        {AirT, -0.04f, celsius, "0.0"},
        {IrT, 21.0f, fahrenheit, "69.8"},
        {IrT, 24.75f, fahrenheit, "76.6"},
        {AirT, -17.5f, fahrenheit, "0.5"},
        // The IR range's marks, and no reading.
        {IrT, kIrOverRange, celsius, "510.0"},
        {IrT, kIrUnderRange, celsius, "-55.0"},
        {IrT, kIrOverRange, fahrenheit, "950.0"},
        {IrT, kIrUnderRange, fahrenheit, "-67.0"},
        {IrT, kNoData, celsius, std::nullopt},
        {AirT, kNoData, fahrenheit, std::nullopt},
        {AirT, -100.5f, celsius, std::nullopt},
        {IrT, nan, celsius, std::nullopt},
        // Hundredths in m/s, tenths in the other units, whole ft/min from 1000 up.
        {AirV, 1.237f, celsius, "1.24"},
        {AirV, 1.125f, celsius, "1.13"},
        {AirV, 0.0f, celsius, "0.00"},
        {AirV, 1.0f, fahrenheit, "196.9"},
        {AirV, 5.0793f, fahrenheit, "1000"},
        {AirV, 5.2f, fahrenheit, "1024"},
        {AirV, 0.0139f, kmh, "0.1"},
        {AirV, 1.25f, kmh, "4.5"},
        {AirV, 10.0f, mph, "22.4"},
        {AirV, 1.0f, knots, "1.9"},
        {AirV, kNoData, kmh, std::nullopt},
        {AirV, nan, celsius, std::nullopt},
        // The flow ladder, a value rounding onto the next rung taking its resolution.
        {Cfm, 0.5f, celsius, "0.500"},
        {Cfm, 0.0625f, celsius, "0.063"},
        {Cfm, 12.34f, celsius, "12.34"},
        {Cmm, 9.9996f, celsius, "10.00"},
        {Cfm, 999.96f, fahrenheit, "1000"},
        {Cfm, 1234.0f, celsius, "1234"},
        {Cmm, kNoData, celsius, std::nullopt},
    };
    // Halves go away from zero on both sides: 21.25 gives 21.3, -21.25 gives -21.3 and 1.125 m/s
    // gives 1.13, while -0.04 gives 0.0 with no minus sign. A value that rounds up to a rung's
    // limit takes that rung's resolution. 9.9996 CMM rounds to 10.000 and prints as 10.00. 5.0793
    // m/s is 999.96 ft/min, which rounds to 1000.0 and prints as 1000. AirT -100.5 gives no value,
    // as kNoData does.
    for (const auto& c : cases) {
        Recording recording = celsiusRecording();
        recording.units = c.units;
        // One sample with all five channels at zero, so only the channel under test holds anything
        // else.
        recording.samples = {{0.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
        recording.samples[0][c.channel] = c.stored;
        // plainValue gives the export's text for sample 0's channel; the message names both units
        // so a failing case can be found.
        EXPECT_EQ(plainValue(recording, 0, c.channel), c.value)
            << "channel " << c.channel << ", stored " << c.stored << " in " << c.units.tempUnitText
            << " and " << c.units.velocityUnitText;
    }
}

TEST_F(TableExportTest, ARecordingWithoutSamplesIsItsHeaderOrAnEmptyArray) {
    // Only the samples are cleared, so the header and the JSON fields still come from
    // celsiusRecording.
    Recording empty = celsiusRecording();
    empty.samples.clear();
    // The header keeps its CRLF line end even with no rows under it.
    EXPECT_EQ(csvOf({empty}), "time,AirT (degC),IRT (degC),AirV (m/s),CFM,CMM\r\n");
    EXPECT_EQ(encodeJsonExport(std::vector<Recording>{empty}),
              "{\n"
              "  \"start\": \"2026-12-06T23:59:58\",\n"
              "  \"sampleRate\": 2,\n"
              "  \"sampleCount\": 0,\n"
              "  \"yGain\": 10,\n"
              "  \"yOffset\": 0,\n"
              "  \"units\": {\"airT\": \"degC\", \"irT\": \"degC\", \"airV\": \"m/s\", "
              "\"cfm\": \"CFM\", \"cmm\": \"CMM\"},\n"
              "  \"samples\": []\n"
              "}\n");
}

// A column holds one unit: recordings that differ in either unit are refused, named.
TEST_F(TableExportTest, CsvRefusesRecordingsInOtherUnitsThanTheFirst) {
    const Recording celsius = celsiusRecording();
    Recording fahrenheit = celsius;
    // Only tempInF changes and tempUnitText stays "C", yet the message says degF, so the CSV's
    // temperature unit follows tempInF.
    fahrenheit.units.tempInF = 1;
    Recording knots = celsius;
    // Only the text changes while velocityUnitIndex stays m/s, and the message says knots, so the
    // velocity unit follows the text.
    knots.units.velocityUnitText = "knots";
    Recording noVelocityUnit = celsius;
    // An empty text is named "no velocity unit" in the message.
    noVelocityUnit.units.velocityUnitText.clear();
    const struct {
        Recording other;
        std::string reason;
    } cases[] = {
        {fahrenheit, "part3.RavDat is in degF and m/s, part1.RavDat in degC and m/s: one "
                     "CSV column holds one unit. Export them one at a time, or together as JSON."},
        {knots, "part3.RavDat is in degC and knots, part1.RavDat in degC and m/s: one CSV "
                "column holds one unit. Export them one at a time, or together as JSON."},
        {noVelocityUnit, "part3.RavDat is in degC and no velocity unit, part1.RavDat in "
                         "degC and m/s: one CSV column holds one unit. Export them one at a "
                         "time, or together as JSON."},
    };
    for (const auto& c : cases) {
        // The third recording is the first that differs, so the message sets it against the first.
        // The fourth matches the first and is not named.
        const std::vector<Recording> recordings = {celsius, celsius, c.other, celsius};
        const Result<std::string> csv = encodeCsvExport(recordings, namesFor(4));
        EXPECT_FALSE(csv.ok());
        EXPECT_EQ(csv.reason(), c.reason);
    }
}

TEST_F(TableExportTest, CsvFieldsAreQuotedOnlyWhenTheyMustBe) {
    // A field is quoted only for a comma, a double quote, LF or CR, and each quote inside is
    // doubled, so a lone quote becomes four. Tab and semicolon stay bare, and an empty text stays
    // empty.
    const std::pair<const char*, const char*> fields[] = {
        {"AirV (m/s)", "AirV (m/s)"}, {"", ""},
        {"a,b", "\"a,b\""},           {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},           {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},         {"tab\tsemicolon;", "tab\tsemicolon;"},
    };
    for (const auto& [text, field] : fields) {
        EXPECT_EQ(csvField(text), field) << text;
    }
    // An empty velocity unit drops the parenthesised part from AirV instead of leaving "()"; CFM
    // and CMM never carry one.
    EXPECT_EQ(csvHeader({.temperature = "degF", .velocity = ""}),
              "time,AirT (degF),IRT (degF),AirV,CFM,CMM");
}

TEST_F(TableExportTest, JsonStringsEscapeQuotesBackslashesAndControlCharacters) {
    const std::pair<std::string, std::string> strings[] = {
        {"m/s", "\"m/s\""},
        {"", "\"\""},
        {"a\"b", "\"a\\\"b\""},
        {"back\\slash", "\"back\\\\slash\""},
        {std::string("nul\0tab\t\x1f", 9), "\"nul\\u0000tab\\u0009\\u001f\""},
        {"\u00B5s \x7f", "\"\u00B5s \x7f\""},
    };
    for (const auto& [text, json] : strings) {
        EXPECT_EQ(jsonString(text), json) << text;
    }
}

} // namespace
} // namespace quelm::test
