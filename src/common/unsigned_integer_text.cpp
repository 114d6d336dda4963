/*
 * Parses trimmed decimal text as an unsigned 32-bit value with std::from_chars.
 */
#include "common/unsigned_integer_text.h"

#include <charconv>
#include <cstdint>

namespace quelm {
namespace {

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    // For " 42\t", first is 1 and last is 2, so the result is "42".
    return text.substr(first, last - first + 1);
}

} // namespace

std::optional<unsigned> parseUnsignedInteger(std::string_view text) {
    const std::string_view digits = trimBlanks(text);
    std::uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // from_chars rejects a sign and sets result_out_of_range past 32 bits; the stop != end test
    // catches trailing text, for example "12a", which stops at 'a'.
    if (digits.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace quelm
