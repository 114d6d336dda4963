/*
 * Parses a line-settings text of four comma-separated fields (baud, parity letter, data bits, stop
 * bits, as in "4800,n,8,1") into SerialLineSettings. A wrong field count, a malformed field or
 * data bits outside 4 to 8 gives no settings.
 */
#include "core/meter/serial_line_settings.h"

#include <array>
#include <cctype>
#include <charconv>

namespace quelm {

namespace {

constexpr int kMinDataBits = 4;
constexpr int kMaxDataBits = 8;
constexpr std::size_t kFieldCount = 4;

// The whole field must be a number above zero: "12x", "" and "0" give none, and so does "-5",
// which from_chars reads but the sign test refuses.
std::optional<int> parsePositive(std::string_view field) {
    int value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc{} || end != field.data() + field.size() || value <= 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<Parity> parseParity(std::string_view field) {
    if (field.size() != 1) {
        return std::nullopt;
    }
    // Case does not matter, so 'N' and 'n' both mean no parity; the cast to unsigned char keeps
    // tolower defined for bytes above 127.
    switch (std::tolower(static_cast<unsigned char>(field[0]))) {
    case 'n':
        return Parity::None;
    case 'e':
        return Parity::Even;
    case 'o':
        return Parity::Odd;
    case 'm':
        return Parity::Mark;
    case 's':
        return Parity::Space;
    default:
        return std::nullopt;
    }
}

std::optional<StopBits> parseStopBits(std::string_view field) {
    if (field == "1") {
        return StopBits::One;
    }
    if (field == "1.5") {
        return StopBits::OneAndHalf;
    }
    if (field == "2") {
        return StopBits::Two;
    }
    return std::nullopt;
}

} // namespace

std::optional<SerialLineSettings> parseLineSettings(std::string_view text) {
    std::array<std::string_view, kFieldCount> fields;
    std::size_t count = 0;
    while (true) {
        const std::size_t comma = text.find(',');
        // Checked before storing, so a fifth field, as in "4800,n,8,1,x", is refused before it
        // could go past the four slots.
        if (count == kFieldCount) {
            return std::nullopt;
        }
        fields[count++] = text.substr(0, comma);
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    // "4800,n,8" has too few fields; "4800,n,8," has four, but the empty last one fails
    // parseStopBits below.
    if (count != kFieldCount) {
        return std::nullopt;
    }
    const auto baud = parsePositive(fields[0]);
    const auto parity = parseParity(fields[1]);
    const auto dataBits = parsePositive(fields[2]);
    const auto stopBits = parseStopBits(fields[3]);
    if (!baud || !parity || !dataBits || *dataBits < kMinDataBits || *dataBits > kMaxDataBits ||
        !stopBits) {
        return std::nullopt;
    }
    return SerialLineSettings{*baud, *parity, *dataBits, *stopBits};
}

} // namespace quelm
