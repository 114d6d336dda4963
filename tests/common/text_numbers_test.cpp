/*
 * Checks the text-to-number helpers through parameterised cases. leadingDecimal reads a decimal
 * prefix and falls back to zero, toSinglePrecision clamps to the float range, and
 * parseIntegerEntry accepts a whole signed int or nothing.
 */
#include "core/common/text_numbers.h"

#include <gtest/gtest.h>

#include <ostream>

#include <limits>

namespace quelm::test {
namespace {

struct DecimalCase {
    const char* text;
    double value;

    // Shows a case as its quoted text in gtest messages, so a failing case is named by its input
    // rather than by raw bytes.
    friend void PrintTo(const DecimalCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
};

class LeadingDecimal : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(LeadingDecimal, ReadsTheNumberAtTheStart) {
    EXPECT_DOUBLE_EQ(leadingDecimal(GetParam().text), GetParam().value) << GetParam().text;
}

// Only a prefix of sign, digits, one point and an exponent followed by digits is read, so "1-2"
// gives 1, "1.2.3" gives 1.2 and "2e-x" stops before the e, giving 2. inf, nan and hex give 0, an
// underflow gives 0, and an overflow saturates at the largest finite double of the same sign.
INSTANTIATE_TEST_SUITE_P(
    TextNumbers, LeadingDecimal,
    ::testing::Values(DecimalCase{"140.0", 140.0}, DecimalCase{"", 0.0}, DecimalCase{"abc", 0.0},
                      DecimalCase{"-", 0.0}, DecimalCase{"-.", 0.0}, DecimalCase{".5", 0.5},
                      DecimalCase{"-.25", -0.25}, DecimalCase{"7.", 7.0},
                      DecimalCase{"  +12.5xyz", 12.5}, DecimalCase{"1-2", 1.0},
                      DecimalCase{"1.2.3", 1.2}, DecimalCase{"2e3", 2000.0}, DecimalCase{"2e", 2.0},
                      DecimalCase{"2e-x", 2.0}, DecimalCase{"1e-999", 0.0}, DecimalCase{"inf", 0.0},
                      DecimalCase{"nan", 0.0}, DecimalCase{"0x10", 0.0},
                      DecimalCase{"1e999", std::numeric_limits<double>::max()},
                      DecimalCase{"-1e999", -std::numeric_limits<double>::max()}));

TEST(TextNumbers, SinglePrecisionSaturatesInsteadOfOverflowing) {
    // 1e300 is far beyond the float range; the result is the largest finite float of that sign,
    // not infinity.
    EXPECT_EQ(toSinglePrecision(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(toSinglePrecision(-1e300), -std::numeric_limits<float>::max());
    EXPECT_EQ(toSinglePrecision(2.5), 2.5f);
}

struct IntegerCase {
    const char* text;
    std::optional<int> value;

    friend void PrintTo(const IntegerCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
};

class IntegerEntry : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerEntry, AcceptsOnlyAWholeSignedNumber) {
    EXPECT_EQ(parseIntegerEntry(GetParam().text), GetParam().value) << GetParam().text;
}

// Surrounding spaces and a leading plus are accepted. Anything else yields nothing: a point, an
// inner space, a lone sign or a value outside the 32-bit int range. The minimum is written as
// -2147483647 - 1 because the literal 2147483648 is not an int.
INSTANTIATE_TEST_SUITE_P(
    TextNumbers, IntegerEntry,
    ::testing::Values(IntegerCase{"5", 5}, IntegerCase{" -5 ", -5}, IntegerCase{"+3", 3},
                      IntegerCase{"0", 0}, IntegerCase{"", std::nullopt},
                      IntegerCase{"-", std::nullopt}, IntegerCase{"1.5", std::nullopt},
                      IntegerCase{"2 3", std::nullopt}, IntegerCase{"abc", std::nullopt},
                      IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", -2147483647 - 1},
                      IntegerCase{"2147483648", std::nullopt},
                      IntegerCase{"99999999999999999999", std::nullopt}));

} // namespace
} // namespace quelm::test
