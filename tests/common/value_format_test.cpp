/*
 * Pins the exact text of each readout value. Air temperature and flow round as printf does, IR
 * temperature and converted air velocity are cut toward zero, and out-of-range readings show
 * kMissing. The cursor line joins five such texts with fixed labels and spacing, and sampleTime
 * turns a start second, a period and a sample index into the time shown.
 */
#include "core/common/recording.h"
#include "core/common/value_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace quelm::fmt {
namespace {

TEST(ValueFormat, ReadOutsCutRatherThanRound) {
    struct Case {
        std::string got, expected;
    };
    // Flow loses a decimal at each tenfold step: three below 10, two below 100, one below 1000,
    // none from 1000. 9.9999 shows as 10.000, so its band is chosen before rounding.
    const Case cases[] = {
        {airTemperatureText(22.46f, false), "22.5"}, // AirT rounds as printf does
        {airTemperatureText(-150.0f, false), kMissing},
        {airTemperatureText(100.0f, true), "212.0"},
        {irTemperatureText(22.46f, false), "22.4"}, // IRT is cut toward zero
        {irTemperatureText(-22.46f, false), "-22.4"},
        {irTemperatureText(0.04f, false), "0.0"},
        {irTemperatureText(-100.5f, false), kMissing},
        {airVelocityText(3.456f, 1.0f), "3.46"}, // m/s keeps two decimals
        {airVelocityText(3.456f, 3.6f), "12.4"}, // 12.4416 cut to one decimal
        {airVelocityText(-9000.0f, 3.6f), kMissing},
        {flowText(9.9999f), "10.000"}, // three decimals below 10, as printf rounds
        {flowText(10.0f), "10.00"},
        {flowText(123.4f), "123.4"},
        {flowText(1000.0f), "1000"},
        {flowText(-1.0f), kMissing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(ValueFormat, FahrenheitUsesSinglePrecision) {
    // The expected value is computed in float too, so the match is exact only when toFahrenheit
    // multiplies by 1.8f and adds 32 in single precision.
    EXPECT_EQ(toFahrenheit(25.0f), 25.0f * 1.8f + 32.0f);
    EXPECT_EQ(shownTemperature(25.0f, false), 25.0f);
}

TEST(ValueFormat, TruncationSaturatesInsteadOfOverflowing) {
    // Fractions are dropped toward zero, values beyond int clamp to INT_MAX or INT_MIN, infinity
    // clamps to INT_MAX, and NaN gives 0.
    EXPECT_EQ(truncToInt(12.9), 12);
    EXPECT_EQ(truncToInt(-12.9), -12);
    EXPECT_EQ(truncToInt(1e30), INT_MAX);
    EXPECT_EQ(truncToInt(-1e30), INT_MIN);
    EXPECT_EQ(truncToInt(std::numeric_limits<double>::infinity()), INT_MAX);
    EXPECT_EQ(truncToInt(std::nan("")), 0);
}

TEST(ValueFormat, HugeValuesFormatWhole) {
    // 3.0e38 printed with %.1f has 39 digits before the point, so only the length and the ".0"
    // ending are checked, not the exact digits.
    const std::string text = printfValue("%.1f", 3.0e38);
    EXPECT_GT(text.size(), 38u);
    EXPECT_EQ(text.substr(text.size() - 2), ".0");
}

TEST(CursorReadout, ValueTexts) {
    struct Case {
        ChannelValues values;
        bool inF;
        float factor;
        const char* unit;
        const char* expected;
    };
    // With inF true both temperatures are shown in Fahrenheit, so 20 C becomes 68.0 F. A missing
    // value drops its unit, as in "AirT:----" with no C. An empty unit leaves the velocity bare,
    // and the factor is applied before the velocity is cut.
    const Case cases[] = {
        {{22.46f, 20.07f, 3.456f, 9.9999f, 10.0f},
         false,
         1.0f,
         "m/s",
         "AirT:22.5 C    IRT:20.0 C    AirV:3.46m/s    CFM:10.000    CMM:10.00"},
        {{-150.0f, -20.07f, 3.456f, 1000.0f, -1.0f},
         false,
         3.6f,
         "km/h",
         "AirT:----    IRT:-20.0 C    AirV:12.4km/h    CFM:1000    CMM:----"},
        {{20.0f, -9000.0f, -9000.0f, 123.46f, 0.0f},
         true,
         2.24f,
         "MPH",
         "AirT:68.0 F    IRT:----    AirV:----    CFM:123.5    CMM:0.000"},
        {{0.0f, 0.04f, 0.0f, 99.99f, 999.9f},
         false,
         1.0f,
         "",
         "AirT:0.0 C    IRT:0.0 C    AirV:0.00    CFM:99.99    CMM:999.9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cursorValuesText(c.values, c.inF, c.factor, c.unit), c.expected);
    }
    // The blank readout keeps every label, with spaces where the values go.
    EXPECT_EQ(cursorValuesBlank(), "AirT:         IRT:         AirV:         CFM:         CMM:");
}

TEST(CursorReadout, TimeOfTheSample) {
    // Tests run in UTC. 2023-11-14 22:13:20 plus 7 samples of 2 s is 14 s later.
    EXPECT_EQ(cursorTimeText(sampleTime(1'700'000'000, SamplePeriod{2}, 7)), "time:22:13:34");
    // A long period at a late sample stays exact (no 32-bit overflow).
    EXPECT_EQ(cursorTimeText(sampleTime(1'700'000'000, SamplePeriod{2'000'000}, 4999)),
              "time:12:26:40");
}

} // namespace
} // namespace quelm::fmt
