/*
 * Checks fixed-length meter frames and decodes them into a MeterReading. Unit and annunciator bits
 * become display texts, little-endian floats become channel values, and the two flow channels are
 * derived from velocity and area. decodeFrame takes a DecoderState and returns an updated copy
 * that carries the unit choices, the IR settling count and the running extremes. Callers must pass
 * that returned state into the next call. formatExtremes turns the extremes into text, and
 * evaluateAlarms compares channel values with the user's limits in the shown units.
 */
#include "meter/frame_decoder.h"

#include "common/value_format.h"
#include "meter/frame_layout.h"
#include "meter/hex_line.h"
#include "meter/velocity_units.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace quelm {

namespace {

using fmt::printfInt;
using fmt::printfValue;

constexpr float kMainValueFourDigits = 1000.0f;
constexpr std::size_t kFourDigits = 4;

constexpr const char* kFiveBlanks = "     ";
constexpr const char* kTwoBlanks = "  ";

// Reads fields with no bounds checks, so a view is built only after isFrame has accepted the
// length.
class FrameView {
public:
    explicit FrameView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool bit(frame::Bit b) const { return (bytes_[b.byte] >> b.bit) & 1u; }
    std::uint8_t byte(std::size_t offset) const { return bytes_[offset]; }
    float real(std::size_t offset) const {
        const std::uint32_t raw = static_cast<std::uint32_t>(bytes_[offset]) |
                                  static_cast<std::uint32_t>(bytes_[offset + 1]) << 8 |
                                  static_cast<std::uint32_t>(bytes_[offset + 2]) << 16 |
                                  static_cast<std::uint32_t>(bytes_[offset + 3]) << 24;
        // The four bytes are taken least significant first and reinterpreted as a float bit
        // pattern, so bytes 00 00 80 3F give 1.0f.
        return std::bit_cast<float>(raw);
    }

private:
    std::span<const std::uint8_t> bytes_;
};

void setVelocityUnit(DisplayUnitState& units, VelocityUnit unit) {
    units.velocityUnitIndex = unit;
    units.velocityUnitText = kVelocityUnits[unit].text;
    units.velocityFactor = kVelocityUnits[unit].factor;
}

void applyUnitBits(const FrameView& f, DisplayUnitState& units, std::string& mainUnitText) {
    // Both checks run in order, so when Fahrenheit and Celsius bits are set together Celsius wins.
    // When neither is set, the state keeps its earlier unit.
    if (f.bit(frame::kFahrenheit) || f.bit(frame::kTempModeF)) {
        units.tempInF = 1;
        units.tempUnitText = "F";
    }
    if (f.bit(frame::kCelsius) || f.bit(frame::kTempModeC)) {
        units.tempInF = 0;
        units.tempUnitText = "C";
    }

    const std::pair<frame::Bit, VelocityUnit> velocityBits[] = {
        {frame::kMetresPerSecond, MetresPerSecond},
        {frame::kFeetPerMinute, FeetPerMinute},
        {frame::kKmPerHour, KmPerHour},
        {frame::kMph, MilesPerHour},
        {frame::kKnots, Knots},
    };
    // A later row overrides an earlier one, and with no bit set the velocity unit stays as the
    // state had it.
    for (const auto& [bit, unit] : velocityBits) {
        if (f.bit(bit)) {
            setVelocityUnit(units, unit);
        }
    }

    const std::pair<frame::Bit, const char*> mainUnitBits[] = {
        {frame::kUnitCmm, "CMM"},
        {frame::kUnitCfm, "CFM"},
        {frame::kUnitFt2, "ft"},
        {frame::kUnitM2, "m"},
    };
    for (const auto& [bit, text] : mainUnitBits) {
        if (f.bit(bit)) {
            // A flow or area unit needs a velocity factor, so metres per second is chosen only
            // when no velocity unit was ever set. For the text, the last matching row wins.
            if (units.velocityUnitIndex == NoVelocityUnit) {
                setVelocityUnit(units, MetresPerSecond);
            }
            mainUnitText = text;
        }
    }
}

void applyAnnunciators(const FrameView& f, DisplayTexts& t) {
    // Each field is reset to blanks of its display width on every frame, so a bit that clears also
    // clears its text.
    t.upperHold = "    ";
    t.lowerHold = "    ";
    t.upperMaxMin = "   ";
    t.lowerMaxMin = "   ";
    t.ir = "       ";
    t.average = "    ";
    t.mode = "    ";
    t.range = "    ";
    t.link = "       ";
    t.upperRec = kFiveBlanks;
    t.lowerRec = kFiveBlanks;

    // Where two bits set the same text, the winner is applied last.
    const std::pair<frame::Bit, std::pair<std::string DisplayTexts::*, const char*>> rows[] = {
        {frame::kUpperRec, {&DisplayTexts::upperRec, "REC"}},
        {frame::kUpperMax, {&DisplayTexts::upperMaxMin, "MAX"}},
        {frame::kUpperMin, {&DisplayTexts::upperMaxMin, "MIN"}},
        {frame::kLowerRec, {&DisplayTexts::lowerRec, "REC"}},
        {frame::kLowerMax, {&DisplayTexts::lowerMaxMin, "MAX"}},
        {frame::kLowerMin, {&DisplayTexts::lowerMaxMin, "MIN"}},
        {frame::kLowerHold, {&DisplayTexts::lowerHold, "HOLD"}},
        {frame::kUpperHold, {&DisplayTexts::upperHold, "HOLD"}},
        {frame::kIrTemp, {&DisplayTexts::ir, "IRTEMP"}},
        {frame::kFlow, {&DisplayTexts::mode, "FLOW"}},
        {frame::kVel, {&DisplayTexts::mode, "VEL"}},
        {frame::kAverage, {&DisplayTexts::average, "AVG"}},
        {frame::kX100, {&DisplayTexts::range, "X100"}},
        {frame::kX10, {&DisplayTexts::range, "X10"}},
        {frame::kPcLink, {&DisplayTexts::link, "PC-LINK"}},
    };
    // Rows are applied in order: with both max and min bits set the text is "MIN", and with both
    // range bits set it is "X10".
    for (const auto& [bit, target] : rows) {
        if (f.bit(bit)) {
            t.*(target.first) = target.second;
        }
    }
}

// "%d" of the value truncated toward zero, cut to its first four characters.
std::string fourDigitText(float value) {
    // For example, 12345.6 prints as "12345" and is cut to "1234".
    return printfInt("%d", fmt::truncToInt(value)).substr(0, kFourDigits);
}

// "%.1f", with the last digit cut rather than rounded for positive values.
std::string cutOneDecimal(float value) {
    return printfValue("%.1f", fmt::cutPositive(value, 0.05));
}

// Each higher threshold overrides the text before it. Subtracting half a unit of the last digit
// makes printf's rounding act as truncation, so 12.349 becomes 12.344 and prints "12.34". From
// 1000 up, four digits are used.
std::string flowMainText(float m) {
    std::string text = printfValue("%.3f", m);
    // Values up to 0.0005, negatives included, print as they are.
    if (m > 0.0005) {
        text = printfValue("%.3f", m - 0.0005);
    }
    if (m >= 10.0f) {
        text = printfValue("%.2f", m - 0.005);
    }
    if (m >= 100.0f) {
        text = printfValue("%.1f", m - 0.05);
    }
    if (m >= kMainValueFourDigits) {
        text = fourDigitText(m);
    }
    return text;
}

// While the user sets the area, the thousands of the main value tell how many
// leading zeros the meter shows. Lowers w by those thousands.
std::string areaMainText(float& w) {
    std::string text = printfValue("%.3f", w);
    if (w >= 10.0f && w < 1000.0f) {
        text = printfValue("%.2f", w);
    }
    if (w >= 100.0f && w < 1000.0f) {
        text = printfValue("%.1f", w);
    }
    // In the thousands band w is lowered first: 1005.5 leaves 5.5 and prints "05.50".
    if (w >= 1000.0f && w < 2000.0f) {
        w -= 1000.0f;
        text = w < 1.0f ? printfValue("%.3f", w) : printfValue("0%.2f", w);
        if (w >= 10.0f) {
            text = printfValue("0%.1f", w);
        }
    }
    // 2003.4 leaves about 3.4 and prints "003.4".
    if (w >= 2000.0f && w < 3000.0f) {
        w -= 2000.0f;
        if (w < 0.1) {
            text = printfValue("%.3f", w);
        }
        if (w >= 0.1) {
            text = printfValue("0%.2f", w);
        }
        if (w >= 1.0f) {
            text = printfValue("00%.1f", w);
        }
    }
    if (w >= 3000.0f) {
        w -= 3000.0f;
        if (w < 0.01) {
            text = printfValue("%.3f", w - 0.001);
            if (w < 0.002) {
                text = printfValue("%.3f", w);
            }
        }
        if (w >= 0.01) {
            text = printfValue("0%.2f", w);
        }
        if (w >= 0.1) {
            text = printfValue("00%.1f", w);
        }
    }
    // These exact matches, tested on the lowered w, override every text chosen above.
    if (w == frame::kAreaZeroPoint3) {
        text = "0.000";
    } else if (w == frame::kAreaZeroPoint2) {
        text = "00.00";
    } else if (w == frame::kAreaZeroPoint1) {
        text = "000.0";
    }
    return text;
}

// Cuts a flow to the meter's resolution. Truncation saturates, so huge or
// infinite values cannot overflow the integer.
float quantiseFlow(float x) {
    // Bands are tested one after another on the updated x, so 9.9996 becomes 9.999, stays below
    // 10, and no later band touches it. Negative values pass through unchanged.
    if (x >= 0.0f && x < 10.0f) {
        x = static_cast<float>(fmt::truncToInt(x * 1000.0f)) * 0.001f;
    }
    if (x >= 10.0f && x < 100.0f) {
        x = static_cast<float>(fmt::truncToInt(x * 100.0f)) * 0.01f;
    }
    if (x >= 100.0f && x < 1000.0f) {
        x = static_cast<float>(fmt::truncToInt(x * 10.0f)) * 0.1f;
    }
    if (x >= 1000.0f) {
        x = static_cast<float>(fmt::truncToInt(x));
    }
    return x;
}

// A value that is not a reading becomes the no-data marker. NaN and infinities
// are not readings either: they would poison the graph, the files and the alarms.
float validTemperature(float v) {
    // kLowestTemperature itself counts as a reading.
    return std::isfinite(v) && v >= kLowestTemperature ? v : kNoData;
}

float validVelocity(float v) {
    return std::isfinite(v) && v >= 0.0f ? v : kNoData;
}

float flowReading(float raw) {
    return std::isfinite(raw) ? quantiseFlow(raw) : kNoData;
}

void updateExtreme(float v, float& max, float& min) {
    if (max <= v) {
        max = v;
    }
    // Only values above kLowestTemperature can lower the minimum, while the maximum takes any
    // value.
    if (min >= v && v > kLowestTemperature) {
        min = v;
    }
}

} // namespace

bool isFrame(std::span<const std::uint8_t> bytes) {
    return frameFault(bytes).empty();
}

std::string frameFault(std::span<const std::uint8_t> bytes) {
    // The length test comes first, and the header and trailer reads depend on it. A longer buffer
    // passes this test.
    if (bytes.size() < frame::kLength) {
        return "short read: " + std::to_string(bytes.size()) + " of " +
               std::to_string(frame::kLength) + " bytes";
    }
    if (!std::equal(frame::kHeader.begin(), frame::kHeader.end(), bytes.begin())) {
        return "no frame header at the start";
    }
    if (bytes[frame::kTrailerOffset] != frame::kTrailer) {
        return "bad trailer " + formatHexLine(bytes.subspan(frame::kTrailerOffset, 1)) +
               " at byte " + std::to_string(frame::kTrailerOffset);
    }
    return {};
}

DecodeResult decodeFrame(std::span<const std::uint8_t> bytes, const DecoderState& state) {
    // A rejected frame returns an empty reading with the state unchanged.
    DecodeResult result{std::nullopt, state};
    if (!isFrame(bytes)) {
        return result;
    }
    const FrameView f(bytes);
    DecoderState& s = result.state;
    MeterReading r;
    // Raw flag bytes are copied starting at kFlags5, as many as r.flags holds.
    for (std::size_t i = 0; i < r.flags.size(); ++i) {
        r.flags[i] = f.byte(frame::kFlags5 + i);
    }

    // In temperature mode AirT and AirV are set to kNoData, and the upper line and labels are
    // blanked further down.
    const bool tempMode = f.bit(frame::kTempModeC) || f.bit(frame::kTempModeF);
    const bool flowMode = f.bit(frame::kUnitCfm) || f.bit(frame::kUnitCmm);
    const bool areaMode = f.bit(frame::kAreaMode);

    applyUnitBits(f, s.units, s.mainUnitText);

    const float u = f.real(frame::kUpperValue);
    const float n = f.real(frame::kUpperCount);
    const float m = f.real(frame::kMainValue);
    r.upperValue = u;
    r.upperCount = n;
    r.mainValue = m;
    r.areaFt2 = f.real(frame::kAreaFt2);
    r.areaM2 = f.real(frame::kAreaM2);

    ChannelValues& slot = r.channels;
    slot[AirT] = tempMode ? kNoData : f.real(frame::kAirT);

    float ir = f.real(frame::kIrT);
    // The exact code values become the module's markers, which formatExtremes later prints as
    // "+OL" or "-OL".
    if (ir == frame::kIrOverRangeCode) {
        ir = kIrOverRange;
    } else if (ir == frame::kIrUnderRangeCode) {
        ir = kIrUnderRange;
    }
    // After an invalid IR reading the sensor needs two readings to settle.
    if (ir < kLowestTemperature) {
        s.irSettlingCount = 0;
    } else if (ir > kLowestTemperature && s.irSettlingCount < DecoderState::kSettledCount) {
        ir = kNoData;
        ++s.irSettlingCount;
    }
    slot[IrT] = ir;
    slot[AirV] = tempMode ? kNoData : f.real(frame::kAirV);

    DisplayTexts& t = r.texts;
    applyAnnunciators(f, t);

    t.upperValue = printfValue("%.1f", u);
    t.tempLabel = s.units.tempUnitText;
    t.upperCount = printfInt("%d", fmt::truncToInt(n));
    // A negative count means the upper line has no count, so blanks are shown and IR is kept; any
    // count drops IR.
    if (n < 0.0f) {
        t.upperCount = kFiveBlanks;
    } else {
        slot[IrT] = kNoData; // the upper line shows a count, not the IR temperature
    }

    // Later steps win: a cut one-decimal text by default, two decimals for m/s, four digits for
    // large ft/min values, and flow formatting whenever a flow unit bit is set.
    t.mainValue = cutOneDecimal(m);
    if (s.units.velocityUnitIndex == MetresPerSecond) {
        t.mainValue = printfValue("%.2f", m);
    }
    if (s.units.velocityUnitIndex == FeetPerMinute && m >= kMainValueFourDigits) {
        t.mainValue = fourDigitText(m);
    }
    if (flowMode) {
        t.mainValue = flowMainText(m);
    }
    // With no probe the missing marker is shown and the air channels are cleared, while IR keeps
    // its value.
    if (u == frame::kNoProbe) {
        t.upperValue = fmt::kMissing;
        t.mainValue = fmt::kMissing;
        slot[AirT] = kNoData;
        slot[AirV] = kNoData;
    }
    // areaMainText lowers working by the thousands, and temperature mode then formats that lowered
    // copy, never m itself.
    float working = m;
    if (areaMode) {
        t.mainValue = areaMainText(working);
    }
    // The velocity unit becomes the main unit only when no area or flow unit bit is set.
    if (!f.bit(frame::kUnitM2) && !f.bit(frame::kUnitFt2) && !flowMode) {
        s.mainUnitText = s.units.velocityUnitText;
    }
    if (tempMode) {
        t.upperValue = kFiveBlanks;
        t.upperCount = kFiveBlanks;
        t.tempLabel = kTwoBlanks;
        s.mainUnitText = s.units.tempUnitText;
        t.mainValue = cutOneDecimal(working);
    }
    if (f.bit(frame::kUnderRange)) {
        t.mainValue = "-OL";
    }
    if (f.bit(frame::kOverRange)) {
        // Over-range is applied after under-range, so "+OL" wins when both bits are set.
        t.mainValue = "+OL";
    }
    if (areaMode) {
        t.upperValue = kFiveBlanks;
        t.tempLabel = kTwoBlanks;
        t.mode = "AREA";
        r.areaDigit = f.byte(frame::kAreaDigit);
    }
    t.mainUnit = s.mainUnitText;
    r.areaMode = areaMode;
    r.batteryText = f.bit(frame::kBatteryLow) ? "Low" : "Normal";
    r.backlight = f.bit(frame::kBacklight);

    // Validation comes after every blanking step, so non-finite floats and out-of-range values
    // become kNoData before the flows and extremes use them.
    slot[AirT] = validTemperature(slot[AirT]);
    slot[IrT] = validTemperature(slot[IrT]);
    slot[AirV] = validVelocity(slot[AirV]);
    const bool haveVelocity = slot[AirV] >= 0.0f;
    // Cfm uses the ft² area with a ft/min conversion of the velocity, and Cmm uses the m² area
    // times seconds per minute. Both are quantised, and a non-finite product becomes kNoData.
    slot[Cfm] = haveVelocity ? flowReading(r.areaFt2 * slot[AirV] * kFeetPerMinutePerMetrePerSecond)
                             : kNoData;
    slot[Cmm] = haveVelocity ? flowReading(r.areaM2 * slot[AirV] * kSecondsPerMinute) : kNoData;

    // Extremes are updated on every decoded frame, so they run across frames through the returned
    // state.
    updateExtreme(slot[AirT], s.extremes.airTMax, s.extremes.airTMin);
    updateExtreme(slot[IrT], s.extremes.irTMax, s.extremes.irTMin);
    updateExtreme(slot[AirV], s.extremes.airVMax, s.extremes.airVMin);

    r.units = s.units;
    result.reading = std::move(r);
    return result;
}

ExtremeTexts formatExtremes(const RunningExtremes& e, const DisplayUnitState& units) {
    const bool inF = units.tempInF != 0;
    const std::string tempSuffix = inF ? " F" : " C";
    // Extremes that still hold their unseen start values keep the default texts of ExtremeTexts.
    auto seenMax = [](float v) { return v != RunningExtremes::kMaxUnseen; };
    auto seenMin = [](float v) { return v != RunningExtremes::kMinUnseen; };
    auto airT = [&](float v) { return fmt::airTemperatureText(v, inF) + tempSuffix; };
    auto irT = [&](float v) {
        // The IR markers from decodeFrame print as overload texts instead of numbers.
        if (v == kIrOverRange) {
            return std::string("+OL");
        }
        if (v == kIrUnderRange) {
            return std::string("-OL");
        }
        return fmt::irTemperatureText(v, inF) + tempSuffix;
    };
    auto airV = [&](float v) {
        return fmt::airVelocityText(v, units.velocityFactor) + units.velocityUnitText;
    };

    ExtremeTexts t;
    if (seenMax(e.airTMax))
        t.airTMax = airT(e.airTMax);
    if (seenMin(e.airTMin))
        t.airTMin = airT(e.airTMin);
    if (seenMax(e.irTMax))
        t.irTMax = irT(e.irTMax);
    if (seenMin(e.irTMin))
        t.irTMin = irT(e.irTMin);
    if (seenMax(e.airVMax))
        t.airVMax = airV(e.airVMax);
    if (seenMin(e.airVMin))
        t.airVMin = airV(e.airVMin);
    return t;
}

AlarmFlags evaluateAlarms(const ChannelValues& slot, const DisplayUnitState& units,
                          const AlarmLimits& limits) {
    // Comparisons are made in the displayed units: temperatures through shownTemperature for the
    // F/C choice, and velocity scaled by velocityFactor.
    const bool inF = units.tempInF != 0;
    const float airT = fmt::shownTemperature(slot[AirT], inF);
    const float irT = fmt::shownTemperature(slot[IrT], inF);
    const float airV = slot[AirV] * units.velocityFactor;
    AlarmFlags a;
    a.airTHigh = airT > limits.airTHigh;
    a.irTHigh = irT > limits.irTHigh;
    a.airVHigh = airV > limits.airVHigh;
    // Low temperature alarms need a value above kLowestTemperature, and the low velocity alarm
    // needs one of at least zero.
    a.airTLow = airT < limits.airTLow && airT > kLowestTemperature;
    a.irTLow = irT < limits.irTLow && irT > kLowestTemperature;
    a.airVLow = airV < limits.airVLow && airV >= 0.0f;
    return a;
}

} // namespace quelm
