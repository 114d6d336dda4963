#pragma once
// Numbers read from text that a user typed or a file held.

#include <optional>
#include <string_view>

namespace quelm {

// The decimal number at the start of a text, as the C library's decimal
// conversion reads it: leading blanks, a sign, digits with an optional point and
// an optional exponent. Text that does not start with a number gives 0. Values
// beyond the range of a double saturate at its largest finite value.
double leadingDecimal(std::string_view text);

// A double in single precision; values beyond the float range saturate at its
// largest finite value instead of becoming infinite.
float toSinglePrecision(double value);

// A whole signed number as a dialog's integer field accepts it: optional blanks
// around an optional sign and at least one digit, nothing else, within 32 bits.
std::optional<int> parseIntegerEntry(std::string_view text);

// An unsigned whole number as a dialog's unsigned field accepts it: optional
// blanks around at least one digit, no sign, nothing else, within 32 bits.
std::optional<unsigned> parseUnsignedInteger(std::string_view text);

} // namespace quelm
