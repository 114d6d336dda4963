#include "core/common/crc32.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quelm {
namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The check value every CRC-32 (zlib, PNG) gives, so any tool can check a journal record.
TEST(Crc32, GivesTheStandardCheckValueAlsoInPieces) {
    EXPECT_EQ(crc32(bytesOf("123456789")), 0xCBF43926u);
    EXPECT_EQ(crc32(bytesOf("6789"), crc32(bytesOf("12345"))), 0xCBF43926u);
    EXPECT_EQ(crc32({}), 0u);
}

} // namespace
} // namespace quelm
