#include "core/common/value_format.h"

#include "core/common/channel_descriptors.h"
#include "core/common/channels.h"
#include "core/common/local_time.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

namespace quelm::fmt {

namespace {
constexpr float kFahrenheitScale = 1.8f;
constexpr float kFahrenheitOffset = 32.0f;
constexpr double kHalfTenth = 0.05;
constexpr double kTenth = 0.1;
constexpr double kTenthsPerUnit = 10.0;
// The velocity factor of metres per second, the unit shown with two decimals.
constexpr float kMetresPerSecondFactor = 1.0f;
constexpr std::size_t kFourDigits = 4;

// One rung of a resolution ladder: from this value up, this many decimals.
struct Rung {
    float from;
    const char* format;
    double halfUnit; // half the last shown digit
    float perUnit;   // units of the last digit in one
    float unit;      // the last digit's unit
};

// The flow ladder, highest rung first; the last takes everything below 10.
constexpr Rung kFlowLadder[] = {
    {1000.0f, "%.0f", 0.5, 1.0f, 1.0f},
    {100.0f, "%.1f", 0.05, 10.0f, 0.1f},
    {10.0f, "%.2f", 0.005, 100.0f, 0.01f},
    {0.0f, "%.3f", 0.0005, 1000.0f, 0.001f},
};
constexpr const Rung& kFlowFourDigits = kFlowLadder[0];

// The meter's other resolutions, as its display gives them: temperatures and most
// velocities in tenths, m/s in hundredths, ft/min whole from 1000 up.
constexpr Rung kTenths[] = {{0.0f, "%.1f", 0.05, 10.0f, 0.1f}};
constexpr Rung kHundredths[] = {{0.0f, "%.2f", 0.005, 100.0f, 0.01f}};
constexpr Rung kFeetPerMinuteLadder[] = {
    {1000.0f, "%.0f", 0.5, 1.0f, 1.0f},
    {0.0f, "%.1f", 0.05, 10.0f, 0.1f},
};

// The index of the rung of `ladder` (highest first) that `value` stands on; the last rung
// takes everything below it, and anything that is not a number.
std::size_t rungIndex(double value, std::span<const Rung> ladder) {
    for (std::size_t i = 0; i < ladder.size(); ++i) {
        if (value >= ladder[i].from) {
            return i;
        }
    }
    return ladder.size() - 1;
}

const Rung& flowRung(float value) {
    return kFlowLadder[rungIndex(value, kFlowLadder)];
}

// `value` rounded to the nearest step of its rung, halves away from zero. A float times a
// power of ten up to 1000 is exact in a double, so a half is a half.
std::string roundedText(double value, std::span<const Rung> ladder) {
    std::size_t i = rungIndex(value, ladder);
    const auto roundedAt = [value, ladder](std::size_t rung) {
        const double perUnit = ladder[rung].perUnit;
        // Adding 0 turns a negative zero into zero, which prints without its sign.
        return std::round(value * perUnit) / perUnit + 0.0;
    };
    double rounded = roundedAt(i);
    while (i > 0 && rounded >= ladder[i - 1].from) {
        rounded = roundedAt(--i);
    }
    return printfValue(ladder[i].format, rounded);
}

// printf writes the decimal point of the C library's numeric locale, which a Qt program
// takes from the environment ("21,5" in German). The meter, its files and every export
// write a dot.
std::string withDecimalDot(std::string text) {
    const std::string_view point = std::localeconv()->decimal_point;
    if (point.empty() || point == ".") {
        return text;
    }
    if (const std::size_t at = text.find(point); at != std::string::npos) {
        text.replace(at, point.size(), ".");
    }
    return text;
}

} // namespace

std::string printfValue(const char* format, double value) {
    if (!std::isfinite(value)) {
        return kMissing;
    }
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    if (n < 0) {
        return {};
    }
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        return withDecimalDot(std::string(buffer, static_cast<std::size_t>(n)));
    }
    // Huge values with "%f" print hundreds of digits.
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, value);
    big.resize(static_cast<std::size_t>(n));
    return withDecimalDot(std::move(big));
}

std::string printfInt(const char* format, int value) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    return n < 0 ? std::string{} : std::string(buffer);
}

double plottedValue(Channel channel, float stored, bool inFahrenheit, float velocityFactor) {
    if (std::isnan(stored)) {
        return kNoData;
    }
    double v = stored;
    switch (channel) {
    case AirT:
        v = shownTemperature(stored, inFahrenheit);
        v = std::trunc((v >= 0.0 ? v + kHalfTenth : v - kHalfTenth) * kTenthsPerUnit) * kTenth;
        break;
    case IrT:
        v = std::trunc(static_cast<double>(shownTemperature(stored, inFahrenheit)) *
                       kTenthsPerUnit) *
            kTenth;
        break;
    case AirV: {
        const float shown = stored * velocityFactor;
        v = velocityFactor == kMetresPerSecondFactor
                ? shown
                : std::trunc(static_cast<double>(shown) * kTenthsPerUnit) * kTenth;
        break;
    }
    case Cfm:
    case Cmm:
        return v;
    }
    return std::isnan(v) ? kNoData : std::max(v, static_cast<double>(kNoData));
}

float toFahrenheit(float celsius) {
    return celsius * kFahrenheitScale + kFahrenheitOffset;
}

float shownTemperature(float celsius, bool inFahrenheit) {
    return inFahrenheit ? toFahrenheit(celsius) : celsius;
}

double cutTowardZero(double value, double halfUnit) {
    if (value > halfUnit) {
        return value - halfUnit;
    }
    if (value < -halfUnit) {
        return value + halfUnit;
    }
    return value;
}

double cutPositive(double value, double halfUnit) {
    return value > halfUnit ? value - halfUnit : value;
}

int truncToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double lo = static_cast<double>(std::numeric_limits<int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<int>::max());
    if (value <= lo) {
        return std::numeric_limits<int>::min();
    }
    if (value >= hi) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

std::string airTemperatureText(float celsius, bool inFahrenheit) {
    if (celsius < kLowestTemperature) {
        return kMissing;
    }
    return printfValue("%.1f", shownTemperature(celsius, inFahrenheit));
}

std::string irTemperatureText(float celsius, bool inFahrenheit) {
    if (celsius < kLowestTemperature) {
        return kMissing;
    }
    return printfValue("%.1f", cutTowardZero(shownTemperature(celsius, inFahrenheit), kHalfTenth));
}

std::string airVelocityText(float metresPerSecond, float velocityFactor) {
    if (metresPerSecond < 0.0f) {
        return kMissing;
    }
    const float shown = metresPerSecond * velocityFactor;
    if (velocityFactor == kMetresPerSecondFactor) {
        return printfValue("%.2f", shown);
    }
    return printfValue("%.1f", cutPositive(shown, kHalfTenth));
}

std::string channelValueText(Channel channel, float stored, bool inFahrenheit,
                             float velocityFactor) {
    switch (channel) {
    case AirT:
        return airTemperatureText(stored, inFahrenheit);
    case IrT:
        return irTemperatureText(stored, inFahrenheit);
    case AirV:
        return airVelocityText(stored, velocityFactor);
    case Cfm:
    case Cmm:
        return flowText(stored);
    }
    return kMissing;
}

const char* flowFormat(float value) {
    return flowRung(value).format;
}

std::string flowText(float value) {
    if (value < 0.0f) {
        return kMissing;
    }
    return printfValue(flowFormat(value), value);
}

std::string meterResolutionText(Channel channel, float stored, bool inFahrenheit,
                                float velocityFactor, bool feetPerMinute) {
    switch (describe(channel).quantity) {
    case Quantity::Temperature:
        if (stored < kLowestTemperature) {
            return kMissing;
        }
        return roundedText(shownTemperature(stored, inFahrenheit), kTenths);
    case Quantity::Velocity: {
        if (stored < 0.0f) {
            return kMissing;
        }
        const float shown = stored * velocityFactor;
        if (velocityFactor == kMetresPerSecondFactor) {
            return roundedText(shown, kHundredths);
        }
        return roundedText(shown, feetPerMinute ? std::span<const Rung>(kFeetPerMinuteLadder)
                                                : std::span<const Rung>(kTenths));
    }
    case Quantity::Flow:
        if (stored < 0.0f) {
            return kMissing;
        }
        return roundedText(stored, kFlowLadder);
    }
    return kMissing;
}

std::string fourDigitText(float value) {
    return wholeNumberText(value).substr(0, kFourDigits);
}

std::string wholeNumberText(float value) {
    return std::isfinite(value) ? printfInt("%d", truncToInt(value)) : std::string(kMissing);
}

std::string cutOneDecimalText(float value) {
    return printfValue("%.1f", cutPositive(value, kHalfTenth));
}

std::string flowDisplayText(float value) {
    const Rung& rung = flowRung(value);
    if (&rung == &kFlowFourDigits) {
        return fourDigitText(value);
    }
    return printfValue(rung.format, cutPositive(value, rung.halfUnit));
}

float quantiseFlow(float value) {
    // Rung by rung from the lowest: a value the cut lifts onto the next rung
    // is cut again there.
    constexpr std::size_t rungs = std::size(kFlowLadder);
    for (std::size_t i = rungs; i-- > 0;) {
        const Rung& rung = kFlowLadder[i];
        const bool belowNext = i == 0 || value < kFlowLadder[i - 1].from;
        if (value >= rung.from && belowNext) {
            value = static_cast<float>(truncToInt(value * rung.perUnit)) * rung.unit;
        }
    }
    return value;
}

// --- The "Graph" window's read-out row -------------------------------------

std::string loggerReadoutText(Channel channel, float stored, bool inFahrenheit,
                              float velocityFactor, const std::string& tempUnitText,
                              const std::string& velocityUnitText) {
    const Quantity quantity = describe(channel).quantity;
    const bool temperature = quantity == Quantity::Temperature;
    // A value that is not a number (only a damaged file holds one) is no reading either.
    if (std::isnan(stored) || stored < (temperature ? kLowestTemperature : 0.0f)) {
        return kLoggerNoReading;
    }
    const auto withUnit = [](std::string value, const std::string& unit) {
        value.append(std::string_view(unit).substr(0, kLoggerReadoutUnitChars));
        return value;
    };
    const std::string value = channelValueText(channel, stored, inFahrenheit, velocityFactor);
    switch (quantity) {
    case Quantity::Temperature:
        return withUnit(value, tempUnitText);
    case Quantity::Velocity:
        return withUnit(value, velocityUnitText);
    case Quantity::Flow:
        break;
    }
    return value;
}

std::string loggerAxisLabelText(double value) {
    return printfValue("%.2f", value);
}

} // namespace quelm::fmt

// ---- Cursor read-out of the live graph ----

namespace quelm::fmt {

namespace {
constexpr const char* kGroupGap = "    ";
constexpr const char* kBlankGap = "         ";

std::string withUnit(std::string number, const std::string& unit) {
    if (number == kMissing) {
        return number;
    }
    return number + unit;
}

std::string labelOf(const ChannelDescriptor& channel) {
    return std::string(channel.name) + ":";
}
} // namespace

std::string cursorTimeText(CalendarTime sampleTime) {
    return std::string(kCursorTimeBlank) + formatLocalTime(sampleTime, kClockFormat);
}

std::string cursorValuesBlank() {
    std::string text;
    for (const ChannelDescriptor& channel : kChannelDescriptors) {
        text += (channel.channel == 0 ? "" : kBlankGap) + labelOf(channel);
    }
    return text;
}

std::string cursorValuesText(const ChannelValues& values, bool inFahrenheit, float velocityFactor,
                             const std::string& velocityUnitText) {
    const std::string tempUnit = std::string(" ") + temperatureUnitTexts(inFahrenheit).letter;
    std::string text;
    for (const ChannelDescriptor& channel : kChannelDescriptors) {
        const Channel c = channel.channel;
        const std::string number = channelValueText(c, values[c], inFahrenheit, velocityFactor);
        text += (c == 0 ? "" : kGroupGap) + labelOf(channel);
        switch (channel.quantity) {
        case Quantity::Temperature:
            text += withUnit(number, tempUnit);
            break;
        case Quantity::Velocity:
            text += withUnit(number, velocityUnitText);
            break;
        case Quantity::Flow:
            text += number;
            break;
        }
    }
    return text;
}

} // namespace quelm::fmt
