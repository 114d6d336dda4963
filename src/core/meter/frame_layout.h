#pragma once
// Byte layout of one frame from the meter. The decoder reads it and the virtual
// meter writes it; both take the offsets from here.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quelm::frame {

inline constexpr std::array<std::uint8_t, 5> kHeader{0xAA, 0x61, 0x64, 0x6A, 0x67};
inline constexpr std::uint8_t kTrailer = 0x67;
inline constexpr std::size_t kLength = 49; // bytes 0 to 48 are interpreted

// Flag bytes.
inline constexpr std::size_t kFlags5 = 5;
inline constexpr std::size_t kFlags6 = 6;
inline constexpr std::size_t kFlags7 = 7;
inline constexpr std::size_t kFlags8 = 8;
inline constexpr std::size_t kFlags9 = 9;

// Little-endian IEEE-754 single-precision floats.
inline constexpr std::size_t kAirT = 11;
inline constexpr std::size_t kAirV = 15;
inline constexpr std::size_t kIrT = 19;
inline constexpr std::size_t kUpperValue = 23;
inline constexpr std::size_t kUpperCount = 27;
inline constexpr std::size_t kMainValue = 31;
inline constexpr std::size_t kAreaFt2 = 35;
inline constexpr std::size_t kAreaM2 = 39;

inline constexpr std::size_t kAreaDigit = 43;
inline constexpr std::size_t kTrailerOffset = 48;

// Flag bits: byte offset and bit number.
struct Bit {
    std::size_t byte;
    unsigned bit;
};

inline constexpr Bit kUpperRec{5, 0};
inline constexpr Bit kUpperMax{5, 1};
inline constexpr Bit kCelsius{5, 2};
inline constexpr Bit kFahrenheit{5, 3};
inline constexpr Bit kBacklight{5, 4};
inline constexpr Bit kLowerRec{6, 0};
inline constexpr Bit kLowerMax{6, 1};
inline constexpr Bit kLowerMin{6, 2};
inline constexpr Bit kLowerHold{6, 3};
inline constexpr Bit kIrTemp{6, 4};
inline constexpr Bit kVel{6, 6};
inline constexpr Bit kFlow{6, 7};
inline constexpr Bit kAverage{7, 0};
inline constexpr Bit kX10{7, 1};
inline constexpr Bit kX100{7, 2};
inline constexpr Bit kKnots{7, 3};
inline constexpr Bit kPcLink{7, 4};
inline constexpr Bit kAreaMode{7, 6};
inline constexpr Bit kTempModeC{7, 7};
inline constexpr Bit kUnitM2{8, 0};
inline constexpr Bit kTempModeF{8, 1};
inline constexpr Bit kUnitFt2{8, 2};
inline constexpr Bit kUnitCfm{8, 3};
inline constexpr Bit kUnitCmm{8, 4};
inline constexpr Bit kMetresPerSecond{8, 5};
inline constexpr Bit kFeetPerMinute{8, 6};
inline constexpr Bit kKmPerHour{8, 7};
inline constexpr Bit kUpperMin{9, 1};
inline constexpr Bit kUpperHold{9, 2};
inline constexpr Bit kBatteryLow{9, 3};
inline constexpr Bit kMph{9, 4};
inline constexpr Bit kOverRange{9, 5};
inline constexpr Bit kUnderRange{9, 6};

// Main value codes of area mode while the area is set: the thousands tell how
// many leading zeros the display shows before the digits in the rest.
inline constexpr float kAreaLeadingZero1 = 1000.0f; // "0d.dd"
inline constexpr float kAreaLeadingZero2 = 2000.0f; // "00.dd"
inline constexpr float kAreaLeadingZero3 = 3000.0f; // "00.0d"
// Main value codes of area mode: an all-zero area with the point in one of three places.
inline constexpr float kAreaZeroPoint3 = -1.0f; // "0.000"
inline constexpr float kAreaZeroPoint2 = -2.0f; // "00.00"
inline constexpr float kAreaZeroPoint1 = -3.0f; // "000.0"

// Upper value that means the probe gives no reading.
inline constexpr float kNoProbe = -1000.0f;
// IRT codes for the meter's over- and under-range.
inline constexpr float kIrOverRangeCode = 99999.0f;
inline constexpr float kIrUnderRangeCode = -99999.0f;

// The float at an offset: little-endian IEEE-754 single precision.
inline float readReal(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::uint32_t raw = 0;
    for (std::size_t i = 0; i < sizeof raw; ++i) {
        raw |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    }
    return std::bit_cast<float>(raw);
}

inline void writeReal(std::span<std::uint8_t> bytes, std::size_t offset, float value) {
    const auto raw = std::bit_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < sizeof raw; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(raw >> (8 * i));
    }
}

} // namespace quelm::frame
