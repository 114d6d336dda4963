/*
 * Checks AlarmLimitSet's editing rules through small Edit steps applied in order. Spins move a
 * limit by tenths and stop at the channel's range and at the paired low or high limit. Typing
 * takes the text as it is, without clamping, and leaving a field clamps the value and rewrites the
 * text with one decimal. Each LimitCase names its edits, the field to read back and the expected
 * limit and text. Further tests cover typing across fields, loading stored texts and the defaults.
 */
#include "core/alarms/alarm_limits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quelm::test {
namespace {

using Edit = std::function<void(AlarmLimitSet&)>;

// Applies the same spin the given number of times; a delta of +1 is one tenth, as SpinUpByATenth
// shows.
Edit spins(LimitField field, int delta, int times = 1) {
    return [=](AlarmLimitSet& set) {
        for (int i = 0; i < times; ++i) {
            set.spin(field, delta);
        }
    };
}
// Typing the text into the field, one change per character.
Edit types(LimitField field, std::string text) {
    // Sends every prefix in turn, so "20.3" passes through "2", "20" and "20." as it would at a
    // keyboard.
    return [=](AlarmLimitSet& set) {
        LimitTexts fields = set.texts();
        fields[static_cast<std::size_t>(field)].clear();
        for (char c : text) {
            fields[static_cast<std::size_t>(field)] += c;
            set.type(field, fields);
        }
    };
}
// Leaves with whatever text the field holds at that moment.
Edit leaves(LimitField field) {
    return [=](AlarmLimitSet& set) { set.leave(field, set.text(field)); };
}

struct LimitCase {
    std::string name;
    std::vector<Edit> edits;
    LimitField field;
    float limit;
    std::string text;

    // Lets gtest print a failing case by its name instead of its raw bytes.
    friend void PrintTo(const LimitCase& limitCase, std::ostream* out) { *out << limitCase.name; }
};

class LimitEditing : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitEditing, GivesLimitAndText) {
    AlarmLimitSet set; // 140.0, 940.0, 5900.0, 0.0, 0.0, 0.0
    for (const auto& edit : GetParam().edits) {
        edit(set);
    }
    EXPECT_FLOAT_EQ(set.limit(GetParam().field), GetParam().limit);
    EXPECT_EQ(set.text(GetParam().field), GetParam().text);
}

using F = LimitField;

// Worked cases: AirVHigh spun down three tenths goes from 5900.0 to 5899.7. IrTLow spun down 700
// tenths from 0.0 would reach -70.0 but stops at -60.0. IrTLow left at 600 becomes 500.0, yet
// later spins can carry it up to 940.0. "1e999" overflows a float and clamps to 5900.0.
const std::vector<LimitCase> kCases = {
    {"SpinUpByATenth", {spins(F::AirTLow, +1)}, F::AirTLow, 0.1f, "0.1"},
    {"SpinDownByTenths", {spins(F::AirVHigh, -1, 3)}, F::AirVHigh, 5899.7f, "5899.7"},
    {"SpinStopsAtChannelTop", {spins(F::AirTHigh, +1, 5)}, F::AirTHigh, 140.0f, "140.0"},
    {"SpinStopsAtChannelBottom", {spins(F::IrTLow, -1, 700)}, F::IrTLow, -60.0f, "-60.0"},
    {"AirVLowStopsAtZero", {spins(F::AirVLow, -1)}, F::AirVLow, 0.0f, "0.0"},
    {"HighSpunDownStopsAtLow",
     {types(F::AirTLow, "20"), leaves(F::AirTLow), types(F::AirTHigh, "20.3"),
      spins(F::AirTHigh, -1, 10)},
     F::AirTHigh,
     20.0f,
     "20.0"},
    {"LowSpunUpStopsAtHigh",
     {types(F::AirTHigh, "1.0"), leaves(F::AirTHigh), spins(F::AirTLow, +1, 30)},
     F::AirTLow,
     1.0f,
     "1.0"},
    {"TypingIsNotClamped", {types(F::AirTHigh, "1000")}, F::AirTHigh, 1000.0f, "1000"},
    {"LeavingClampsTypedValue",
     {types(F::AirTHigh, "1000"), leaves(F::AirTHigh)},
     F::AirTHigh,
     140.0f,
     "140.0"},
    {"LeavingFormatsOneDecimal",
     {types(F::AirVHigh, "12.345"), leaves(F::AirVHigh)},
     F::AirVHigh,
     12.345f,
     "12.3"},
    {"IrTLowLeftAt600Becomes500",
     {types(F::IrTLow, "600"), leaves(F::IrTLow)},
     F::IrTLow,
     500.0f,
     "500.0"},
    {"IrTLowLeftAboveAHighBelow500BecomesHigh",
     {types(F::IrTHigh, "300"), leaves(F::IrTHigh), types(F::IrTLow, "600"), leaves(F::IrTLow)},
     F::IrTLow,
     300.0f,
     "300.0"},
    {"IrTLowSpinsOnPast500",
     {types(F::IrTLow, "600"), leaves(F::IrTLow), spins(F::IrTLow, +1, 5000)},
     F::IrTLow,
     940.0f,
     "940.0"},
    {"IrTHighLeavingKeepsFullRange",
     {types(F::IrTHigh, "900"), leaves(F::IrTHigh)},
     F::IrTHigh,
     900.0f,
     "900.0"},
    {"HighLeftBelowLowBecomesLow",
     {types(F::AirVLow, "50"), leaves(F::AirVLow), types(F::AirVHigh, "10"), leaves(F::AirVHigh)},
     F::AirVHigh,
     50.0f,
     "50.0"},
    {"NonNumberTypedIsZero",
     {types(F::AirTHigh, "-."), leaves(F::AirTLow)},
     F::AirTHigh,
     0.0f,
     "-."},
    {"NonNumberLeftIsClampedZero",
     {types(F::AirTLow, "-"), leaves(F::AirTLow)},
     F::AirTLow,
     0.0f,
     "0.0"},
    {"NegativeTemperatureLimit",
     {types(F::AirTLow, "-5.5"), leaves(F::AirTLow)},
     F::AirTLow,
     -5.5f,
     "-5.5"},
    {"LeadingNumberOfPastedText",
     {types(F::AirTHigh, "42abc"), leaves(F::AirTHigh)},
     F::AirTHigh,
     42.0f,
     "42.0"},
    {"HugePastedNumberClamps",
     {types(F::AirVHigh, "1e999"), leaves(F::AirVHigh)},
     F::AirVHigh,
     5900.0f,
     "5900.0"},
};

// Case names become the test names, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(AlarmLimits, LimitEditing, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LimitCase>& param) {
                             return param.param.name;
                         });

// The whole text array is taken as given, but only AirVLow is parsed, so AirTLow shows "3" while
// its limit keeps the default 0.0.
TEST(AlarmLimits, TypingTakesOverEveryFieldText) {
    AlarmLimitSet set;
    LimitTexts fields = set.texts();
    fields[static_cast<std::size_t>(F::AirTLow)] = "3";
    fields[static_cast<std::size_t>(F::AirVLow)] = "7";
    set.type(F::AirVLow, fields);
    EXPECT_EQ(set.texts(), fields);
    EXPECT_FLOAT_EQ(set.limit(F::AirVLow), 7.0f);
    // Only the field that changed gets its number from its text.
    EXPECT_FLOAT_EQ(set.limit(F::AirTLow), 0.0f);
}

// Texts load untouched, and each limit comes from its text's leading number: "12.5 m/s" gives
// 12.5, while "abc" and an empty text give 0.
TEST(AlarmLimits, StoredTextsAreKeptAsTheyAre) {
    AlarmLimitSet set;
    set.load({"150", "", "12.5 m/s", "abc", "-3.25", "0.0"});
    EXPECT_EQ(set.text(F::AirTHigh), "150") << "not clamped or reformatted on load";
    EXPECT_EQ(set.text(F::IrTHigh), "");
    const AlarmLimits limits = set.limits();
    EXPECT_FLOAT_EQ(limits.airTHigh, 150.0f);
    EXPECT_FLOAT_EQ(limits.irTHigh, 0.0f);
    EXPECT_FLOAT_EQ(limits.airVHigh, 12.5f);
    EXPECT_FLOAT_EQ(limits.airTLow, 0.0f);
    EXPECT_FLOAT_EQ(limits.irTLow, -3.25f);
    EXPECT_FLOAT_EQ(limits.airVLow, 0.0f);
}

// Default texts, in the stored order AirTHigh, IrTHigh, AirVHigh, then the three lows.
TEST(AlarmLimits, DefaultsMatchTheSettingsDefaults) {
    AlarmLimitSet set;
    EXPECT_EQ(set.texts(), (LimitTexts{"140.0", "940.0", "5900.0", "0.0", "0.0", "0.0"}));
    EXPECT_FLOAT_EQ(set.limits().airVHigh, 5900.0f);
}

} // namespace
} // namespace quelm::test
