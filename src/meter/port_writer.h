#pragma once
// Where the meter panel's keys write their packets: the serial port in the
// program, a recording double in tests.

#include <cstdint>
#include <span>
#include <string>

namespace quelm {

class PortWriter {
public:
    virtual ~PortWriter() = default;
    // Writes the bytes to the meter. Returns an empty text when they were
    // written, else the reason they were not (e.g. the port is not open).
    virtual std::string writeBytes(std::span<const std::uint8_t> bytes) = 0;
};

} // namespace quelm
