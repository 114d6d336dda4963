#include "common/value_format.h"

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
    EXPECT_EQ(toFahrenheit(25.0f), 25.0f * 1.8f + 32.0f);
    EXPECT_EQ(shownTemperature(25.0f, false), 25.0f);
}

TEST(ValueFormat, TruncationSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(truncToInt(12.9), 12);
    EXPECT_EQ(truncToInt(-12.9), -12);
    EXPECT_EQ(truncToInt(1e30), INT_MAX);
    EXPECT_EQ(truncToInt(-1e30), INT_MIN);
    EXPECT_EQ(truncToInt(std::numeric_limits<double>::infinity()), INT_MAX);
    EXPECT_EQ(truncToInt(std::nan("")), 0);
}

TEST(ValueFormat, HugeValuesFormatWhole) {
    const std::string text = printfValue("%.1f", 3.0e38);
    EXPECT_GT(text.size(), 38u);
    EXPECT_EQ(text.substr(text.size() - 2), ".0");
}

} // namespace
} // namespace quelm::fmt
