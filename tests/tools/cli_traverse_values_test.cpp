// The values the traverse commands read: lengths and duct sizes with their unit, a method's
// name, the meter's accuracy and a percentage.

#include "cli/traverse_values.h"

#include <gtest/gtest.h>

#include <optional>

namespace quelm::cli {
namespace {

// A length is digits with an optional point, a dot at either end allowed, then mm or in in any
// case. No sign, exponent, comma, space or other unit is accepted. Inches are converted first and
// then checked against 0–100000 mm, so "3938in" is 100025.2 mm and is refused.
TEST(TraverseLengths, TakeMillimetresOrInchesAndNeverANumberAlone) {
    struct Case {
        const char* text;
        std::optional<double> mm; // nothing: refused
    };
    const Case cases[] = {
        {"25mm", 25.0},
        {"0mm", 0.0},
        {"12.5mm", 12.5},
        {".5mm", 0.5},
        {"3.MM", 3.0},
        {"1in", 25.4},
        {"0.5IN", 12.7},
        {"100000mm", 100000.0},
        {"25", std::nullopt},
        {"25 mm", std::nullopt},
        {" 25mm", std::nullopt},
        {"-5mm", std::nullopt},
        {"+5mm", std::nullopt},
        {"1e3mm", std::nullopt},
        {"2,5mm", std::nullopt},
        {"25cm", std::nullopt},
        {"mm", std::nullopt},
        {"100001mm", std::nullopt},
        {"3938in", std::nullopt}, // 100.03 m
    };
    for (const Case& c : cases) {
        // The option name passed in starts the refusal message, so each option's errors name that
        // option.
        const Result<double> read = lengthMm("--offset", c.text);
        ASSERT_EQ(read.ok(), c.mm.has_value()) << '"' << c.text << '"';
        if (read.ok()) {
            EXPECT_NEAR(read.value(), *c.mm, 1e-9) << c.text;
        } else {
            // Every refusal gives the same message, whatever is wrong with the text.
            EXPECT_EQ(read.reason(), "--offset takes a length with its unit, mm or in, such as "
                                     "25mm or 1in, from 0 to 100000mm.")
                << c.text;
        }
    }
}

// Unlike a length, a duct size refuses 0. A diameter also refuses a bare number, text after the
// unit and an empty string.
TEST(TraverseLengths, ADuctsSizeIsAboveZeroWithOneUnitForBothSides) {
    EXPECT_NEAR(diameterMm("--round", "16in").value(), 406.4, 1e-9);
    EXPECT_DOUBLE_EQ(diameterMm("--round", "400mm").value(), 400.0);
    for (const char* text : {"0mm", "400", "400mmx", ""}) {
        const Result<double> read = diameterMm("--round", text);
        ASSERT_FALSE(read.ok()) << text;
        EXPECT_EQ(read.reason(), "--round takes the inside diameter with its unit, mm or in, "
                                 "such as 400mm or 16in, above 0 and up to 100000mm.");
    }

    // A rectangle is WIDTHxHEIGHT with one unit after both numbers. "X" works as well as "x", so
    // "24X16.5in" gives 609.6 × 419.1 mm.
    const Result<DuctSize> metric = rectangleMm("--rect", "600x400mm");
    ASSERT_TRUE(metric.ok());
    EXPECT_DOUBLE_EQ(metric->widthMm, 600.0);
    EXPECT_DOUBLE_EQ(metric->heightMm, 400.0);
    const Result<DuctSize> imperial = rectangleMm("--rect", "24X16.5in");
    ASSERT_TRUE(imperial.ok());
    EXPECT_NEAR(imperial->widthMm, 609.6, 1e-9);
    EXPECT_NEAR(imperial->heightMm, 419.1, 1e-9);
    // Refused: a unit on each side, a zero side, three numbers, "*" as the separator, one number
    // alone, and a missing width.
    for (const char* text : {"600x400", "600mmx400mm", "600x0mm", "0x400mm", "600x400x300mm",
                             "600*400mm", "600mm", "x400mm"}) {
        const Result<DuctSize> read = rectangleMm("--rect", text);
        ASSERT_FALSE(read.ok()) << text;
        EXPECT_EQ(read.reason(), "--rect takes the inside width and height with their unit, mm "
                                 "or in, such as 600x400mm or 24x16in, each above 0 and up to "
                                 "100000mm.");
    }
}

// Names are matched in any case, and every method's printed name reads back as the same method.
TEST(TraverseMethods, AreNamedAsTypedInAnyCase) {
    EXPECT_EQ(traverseMethodNamed("log-linear").value(), TraverseMethod::LogLinear);
    EXPECT_EQ(traverseMethodNamed("Log-Tchebycheff").value(), TraverseMethod::LogTchebycheff);
    EXPECT_EQ(traverseMethodNamed("EQUAL-AREA").value(), TraverseMethod::EqualArea);
    for (const TraverseMethod method :
         {TraverseMethod::LogLinear, TraverseMethod::LogTchebycheff, TraverseMethod::EqualArea}) {
        EXPECT_EQ(traverseMethodNamed(traverseMethodName(method)).value(), method);
    }
    const Result<TraverseMethod> unknown = traverseMethodNamed("chebyshev");
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.reason(),
              "Unknown method 'chebyshev' (use log-linear, log-tchebycheff or equal-area).");
}

// Accuracy is a percent with its sign, optionally followed by "+OFFSET" with or without "m/s".
// Missing "%", a missing "+", a negative part or spaces are all refused with one message.
TEST(TraverseUncertainty, AccuracyIsPercentPlusOffsetAndShareIsAPercentage) {
    struct Case {
        const char* text;
        std::optional<InstrumentAccuracy> read;
    };
    const Case cases[] = {
        {"3%+0.1", InstrumentAccuracy{3.0, 0.1}},
        {"2.5%+0.05m/s", InstrumentAccuracy{2.5, 0.05}},
        {"5%", InstrumentAccuracy{5.0, 0.0}},
        {"0%+0.2", InstrumentAccuracy{0.0, 0.2}},
        {"3+0.1", std::nullopt},
        {"3%0.1", std::nullopt},
        {"3%-0.1", std::nullopt},
        {"-3%", std::nullopt},
        {"3% + 0.1", std::nullopt},
        {"0.1", std::nullopt},
    };
    for (const Case& c : cases) {
        const Result<InstrumentAccuracy> read = instrumentAccuracy("--accuracy", c.text);
        ASSERT_EQ(read.ok(), c.read.has_value()) << c.text;
        if (read.ok()) {
            EXPECT_DOUBLE_EQ(read->percentOfReading, c.read->percentOfReading) << c.text;
            EXPECT_DOUBLE_EQ(read->offsetMps, c.read->offsetMps) << c.text;
        } else {
            EXPECT_EQ(read.reason(), "--accuracy takes the meter's accuracy as PERCENT%+OFFSET, "
                                     "the offset in m/s, such as 3%+0.1 (or 3% without an "
                                     "offset).");
        }
    }

    // A share is returned as a fraction, so "7.5%" gives 0.075. The percent sign is required, and
    // spaces and negatives are refused.
    EXPECT_DOUBLE_EQ(percentageShare("--method-uncertainty", "5%").value(), 0.05);
    EXPECT_DOUBLE_EQ(percentageShare("--method-uncertainty", "7.5%").value(), 0.075);
    for (const char* text : {"5", "0.05", "-5%", "5 %", "%"}) {
        const Result<double> read = percentageShare("--method-uncertainty", text);
        ASSERT_FALSE(read.ok()) << text;
        EXPECT_EQ(read.reason(), "--method-uncertainty takes a percentage with its sign, such as "
                                 "5%.");
    }
}

} // namespace
} // namespace quelm::cli
