/*
 * Reads numbers by scanning the text by hand for blanks, a sign and digits, then handing only the
 * digit span to std::from_chars, which takes neither leading blanks nor '+'. leadingDecimal is
 * lenient: it reads whatever number starts the text and falls back to 0. parseIntegerEntry and
 * parseUnsignedInteger are strict and accept only blanks after the digits.
 */
#include "core/common/text_numbers.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace quelm {

namespace {

bool isBlank(char c) {
    // The same six characters C's isspace takes in the "C" locale, whatever the current locale is.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isBlank(text[pos])) {
        ++pos;
    }
    return pos;
}

std::size_t skipDigits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
    }
    return pos;
}

} // namespace

double leadingDecimal(std::string_view text) {
    std::size_t pos = skipBlanks(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // The span handed to from_chars starts after the sign; the sign is applied at the end.
    const std::size_t start = pos;
    pos = skipDigits(text, pos);
    bool anyDigit = pos > start;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t fraction = pos + 1;
        pos = skipDigits(text, fraction);
        anyDigit = anyDigit || pos > fraction;
    }
    // Text such as ".", "-" or "abc" has no digit and gives 0.
    if (!anyDigit) {
        return 0.0;
    }
    bool negativeExponent = false;
    // An exponent counts only when digits follow it.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exponent = pos + 1;
        const bool signedExponent =
            exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-');
        if (signedExponent) {
            ++exponent;
        }
        const std::size_t digitsEnd = skipDigits(text, exponent);
        if (digitsEnd > exponent) {
            // text[exponent - 1] is the sign here, since exponent was moved past it. "2e-3" ends
            // after the 3 with a negative exponent, while "1e+" stops before the 'e' and reads 1.
            negativeExponent = signedExponent && text[exponent - 1] == '-';
            pos = digitsEnd;
        }
    }
    // from_chars takes no '+' and no leading '.', so hand it a normalised copy.
    const std::string number = "0" + std::string(text.substr(start, pos - start));
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // An overflowing exponent saturates at the largest double, and an underflowing one gives 0.
    if (result.ec == std::errc::result_out_of_range) {
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::max();
    }
    return negative ? -value : value;
}

float toSinglePrecision(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    // NaN fails both comparisons and passes through as NaN.
    if (value > kLargest) {
        return std::numeric_limits<float>::max();
    }
    if (value < -kLargest) {
        return -std::numeric_limits<float>::max();
    }
    return static_cast<float>(value);
}

std::optional<int> parseIntegerEntry(std::string_view text) {
    std::size_t pos = skipBlanks(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t digits = pos;
    pos = skipDigits(text, pos);
    // Needs at least one digit, and only blanks may follow it: "12 " passes, while "12a" and "-"
    // are refused.
    if (pos == digits || skipBlanks(text, pos) != text.size()) {
        return std::nullopt;
    }
    long long value = 0;
    // Digit strings beyond long long make from_chars fail, and they are refused.
    const auto result = std::from_chars(text.data() + digits, text.data() + pos, value);
    if (result.ec != std::errc{}) {
        return std::nullopt;
    }
    // The sign is applied after the digits are read, so "-2147483648" reads 2147483648 and becomes
    // the int minimum.
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<unsigned> parseUnsignedInteger(std::string_view text) {
    const std::size_t first = skipBlanks(text, 0);
    // No sign is skipped, so "+5" and "-5" stop at once with no digits and are refused.
    const std::size_t end = skipDigits(text, first);
    if (end == first || skipBlanks(text, end) != text.size()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    // Reading into uint32_t makes 4294967296 an out-of-range error.
    const auto result = std::from_chars(text.data() + first, text.data() + end, value);
    if (result.ec != std::errc{}) {
        return std::nullopt;
    }
    return value;
}

} // namespace quelm
