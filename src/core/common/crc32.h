#pragma once
// CRC-32 as zlib, PNG and Ethernet compute it (reflected polynomial 0xEDB88320), so any
// tool can check a record by hand.

#include <cstdint>
#include <span>

namespace quelm {

// The checksum of `bytes`; `crc32({})` is 0. Feed `previous` to continue over a
// second span as if both were one.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous = 0);

} // namespace quelm
