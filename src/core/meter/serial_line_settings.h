#pragma once
// The line settings of a serial port: baud rate, parity, data bits and stop bits.

namespace quelm {

enum class Parity { None, Even, Odd, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };

struct SerialLineSettings {
    int baudRate = 0;
    Parity parity = Parity::None;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;

    bool operator==(const SerialLineSettings&) const = default;
};

// The settings the meter talks at: 4800 baud, no parity, 8 data bits, 1 stop bit.
inline constexpr SerialLineSettings kMeterLineSettings{4800, Parity::None, 8, StopBits::One};

} // namespace quelm
