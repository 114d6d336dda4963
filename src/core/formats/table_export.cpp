/*
 * Turns a recording into the plain texts the table exports write: column unit names, a one-line
 * summary of units, each value at the meter's resolution and each sample time in ISO local time.
 * Unit texts are converted from Latin-1 so that everything returned is UTF-8, and a value the
 * formatter reports as missing becomes no value.
 */
#include "core/formats/table_export.h"

#include "core/common/channel_descriptors.h"
#include "core/common/local_time.h"
#include "core/common/value_format.h"

namespace quelm {

namespace {

constexpr unsigned char kFirstNonAscii = 0x80;
constexpr unsigned char kUtf8LeadOfTwo = 0xC0;
constexpr unsigned char kUtf8Continuation = 0x80;
constexpr unsigned char kUtf8SixBits = 0x3F;
constexpr int kUtf8BitsPerContinuation = 6;

// The data file keeps unit texts as 8-bit Latin-1, as the text export writes them.
std::string utf8OfLatin1(const std::string& latin1) {
    std::string utf8;
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < kFirstNonAscii) {
            utf8 += c;
        } else {
            // Each byte of 0x80 or above is a Latin-1 code point from U+0080 to U+00FF, so it
            // always takes two UTF-8 bytes, e.g. 0xB0 gives 0xC2 (0xC0 | 2) then 0xB0 (0x80 |
            // 0x30).
            utf8 += static_cast<char>(kUtf8LeadOfTwo | (byte >> kUtf8BitsPerContinuation));
            utf8 += static_cast<char>(kUtf8Continuation | (byte & kUtf8SixBits));
        }
    }
    return utf8;
}

} // namespace

ColumnUnits columnUnits(const DisplayUnitState& units) {
    return {temperatureUnitTexts(units.tempInF != 0).ascii, utf8OfLatin1(units.velocityUnitText)};
}

std::string columnUnit(const ColumnUnits& units, Channel channel) {
    return unitText(channel, units.temperature, units.velocity);
}

std::string unitsText(const ColumnUnits& units) {
    return units.temperature + " and " +
           (units.velocity.empty() ? std::string("no velocity unit") : units.velocity);
}

std::optional<std::string> plainValue(const Recording& recording, std::size_t k, Channel channel) {
    const DisplayUnitState& units = recording.units;
    std::string text =
        fmt::meterResolutionText(channel, recording.samples.at(k)[channel], units.tempInF != 0,
                                 units.velocityFactor, units.velocityUnitIndex == FeetPerMinute);
    // The formatter's no-data marker is turned into nothing, so an export can leave that cell
    // empty.
    if (text == fmt::kMissing) {
        return std::nullopt;
    }
    return text;
}

std::string isoSampleTime(const Recording& recording, std::size_t k) {
    return formatLocalTime(sampleTime(recording, k), kIsoDateTimeFormat);
}

std::string isoStartTime(const Recording& recording) {
    // Sample 0 is taken at the recording's start time.
    return isoSampleTime(recording, 0);
}

} // namespace quelm
