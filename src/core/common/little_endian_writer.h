/*
 * Accumulates integers and floats in a growing byte buffer, lowest byte first, with every wider
 * writer going through u8. For example, u16(0x1234) appends 0x34 and then 0x12. Callers read the
 * buffer in place through bytes() or move it out with take().
 */
#pragma once
// Bytes in little-endian order, as the data file and the recording journal keep them.

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace quelm {

class LittleEndianWriter {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value) {
        u8(static_cast<std::uint8_t>(value & 0xFF));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            u8(static_cast<std::uint8_t>((value >> shift) & 0xFF));
        }
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    // Writes the low 32 bits and then the high 32, each as a little-endian u32, so all eight bytes
    // come out lowest first; a negative value is written as its two's-complement bit pattern.
    void i64(std::int64_t value) {
        const auto raw = static_cast<std::uint64_t>(value);
        u32(static_cast<std::uint32_t>(raw & 0xFFFFFFFFu));
        u32(static_cast<std::uint32_t>(raw >> 32));
    }
    // Writes the float's bits unchanged, so NaN and negative zero keep their exact patterns.
    void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }

    std::vector<std::uint8_t>& bytes() { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

protected:
    std::vector<std::uint8_t> bytes_;
};

} // namespace quelm
