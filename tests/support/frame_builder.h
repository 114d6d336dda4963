/*
 * Frames start as frame::kLength zero bytes with the header copied in and the trailer byte at its
 * offset, then get a default velocity reading; each setter changes bytes in place and returns the
 * builder so calls chain, and the finished bytes convert to a vector or a span for code that reads
 * frames.
 */
#pragma once
// Builds meter frames for tests, field by field.

#include "core/meter/frame_layout.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace quelm::test {

class FrameBuilder {
public:
    FrameBuilder() : bytes_(frame::kLength, 0) {
        for (std::size_t i = 0; i < frame::kHeader.size(); ++i) {
            bytes_[i] = frame::kHeader[i];
        }
        bytes_[frame::kTrailerOffset] = frame::kTrailer;
        // A plain velocity reading in m/s with no upper count.
        set(frame::kMetresPerSecond);
        real(frame::kUpperCount, -1.0f);
        real(frame::kAirT, 22.0f);
        real(frame::kIrT, 25.0f);
        real(frame::kAirV, 3.0f);
        real(frame::kUpperValue, 22.0f);
        real(frame::kMainValue, 3.0f);
    }

    FrameBuilder& set(frame::Bit b) {
        // Ors in one bit, so setting a bit already set changes nothing; for example byte 0x01 with
        // bit 3 becomes 0x09.
        bytes_[b.byte] = static_cast<std::uint8_t>(bytes_[b.byte] | (1u << b.bit));
        return *this;
    }
    FrameBuilder& set(std::initializer_list<frame::Bit> bits) {
        for (auto b : bits)
            set(b);
        return *this;
    }
    FrameBuilder& clear(frame::Bit b) {
        bytes_[b.byte] = static_cast<std::uint8_t>(bytes_[b.byte] & ~(1u << b.bit));
        return *this;
    }
    FrameBuilder& clearFlags() {
        // The range is inclusive, so kFlags9 is zeroed too.
        for (std::size_t i = frame::kFlags5; i <= frame::kFlags9; ++i)
            bytes_[i] = 0;
        return *this;
    }
    FrameBuilder& real(std::size_t offset, float value) {
        frame::writeReal(bytes_, offset, value);
        return *this;
    }
    FrameBuilder& rawBits(std::size_t offset, std::uint32_t raw) {
        // Writes raw bit patterns that no float literal spells.
        return real(offset, std::bit_cast<float>(raw));
    }
    FrameBuilder& byte(std::size_t offset, std::uint8_t value) {
        bytes_[offset] = value;
        return *this;
    }
    FrameBuilder& extraBytes(std::size_t count) {
        // Makes the frame longer than frame::kLength, filling the extra bytes with 0x55.
        bytes_.resize(bytes_.size() + count, 0x55);
        return *this;
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    operator std::vector<std::uint8_t>() const { return bytes_; }
    // The span views bytes_, so it is only valid while this builder lives and is not changed.
    operator std::span<const std::uint8_t>() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace quelm::test
