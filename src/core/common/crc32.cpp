/*
 * Computes CRC-32 one byte at a time from a 256-entry table built at compile time.
 */
#include "core/common/crc32.h"

#include <array>

namespace quelm {

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;
constexpr std::uint32_t kAllBits = 0xFFFFFFFFu;

constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1u) != 0 ? kPolynomial ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();

} // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous) {
    // Inverting on entry undoes the previous result's inversion on exit, which is what lets calls
    // chain. With previous 0 and no bytes, the two inversions cancel to 0.
    std::uint32_t c = previous ^ kAllBits;
    for (const std::uint8_t byte : bytes) {
        c = kTable[(c ^ byte) & 0xFFu] ^ (c >> 8);
    }
    return c ^ kAllBits;
}

} // namespace quelm
