#pragma once
// Line settings written as "baud,parity,data bits,stop bits", e.g. "4800,n,8,1".

#include <optional>
#include <string_view>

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

// The settings the meter talks at.
inline constexpr std::string_view kMeterLineSettings = "4800,n,8,1";

// Empty when the text is not four comma-separated fields with a positive baud
// rate, a parity letter (n, e, o, m, s in either case), 4 to 8 data bits and
// 1, 1.5 or 2 stop bits.
std::optional<SerialLineSettings> parseLineSettings(std::string_view text);

} // namespace quelm
