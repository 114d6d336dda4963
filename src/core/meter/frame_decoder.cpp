/*
 * Decodes one meter frame in fixed stages: check length, header and trailer; read the mode bits
 * and display floats; update the unit state; read the three measured channels; build the display
 * texts; validate the channels and add the two flows; fold them into the running extremes. All
 * data kept between frames travels in DecoderState: decodeFrame works on a copy and returns it, so
 * a dropped read hands back the input state and a decoded frame hands back the updated one. Stages
 * after the units read the updated units, and validation runs after the texts, which use the raw
 * floats.
 */
#include "core/meter/frame_decoder.h"

#include "core/common/channel_descriptors.h"
#include "core/common/value_format.h"
#include "core/meter/frame_layout.h"
#include "core/meter/hex_line.h"
#include "core/meter/velocity_units.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace quelm {

namespace {

using fmt::printfValue;

// Feet-per-minute readings of 1000 or more switch to the four-digit text.
constexpr float kMainValueFourDigits = 1000.0f;
// Area values from 10 to below 1000 drop to two decimals, from 100 to one; below 10 they keep
// three.
constexpr float kAreaTwoDecimals = 10.0f;
constexpr float kAreaOneDecimal = 100.0f;

constexpr const char* kFiveBlanks = "     ";
constexpr const char* kTwoBlanks = "  ";

// Read-only access to the frame's bytes with no bounds checks; decodeFrame builds it only after
// frameFault has confirmed the length.
class FrameView {
public:
    explicit FrameView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Bit b.bit of byte b.byte, with bit 0 the least significant.
    bool bit(frame::Bit b) const { return (bytes_[b.byte] >> b.bit) & 1u; }
    std::uint8_t byte(std::size_t offset) const { return bytes_[offset]; }
    float real(std::size_t offset) const { return frame::readReal(bytes_, offset); }

private:
    std::span<const std::uint8_t> bytes_;
};

// What the display shows as a whole: a temperature, a flow, or the area being set.
struct FrameModes {
    bool temperature = false;
    bool flow = false;
    bool area = false;
};

// The three modes are read independently, so a frame can set more than one; later stages apply
// them in a fixed order.
FrameModes readModes(const FrameView& f) {
    return {f.bit(frame::kTempModeC) || f.bit(frame::kTempModeF),
            f.bit(frame::kUnitCfm) || f.bit(frame::kUnitCmm), f.bit(frame::kAreaMode)};
}

// The floats of the frame that are not channels.
struct DisplayValues {
    float upper;
    float upperCount;
    float main;
};

DisplayValues readDisplayValues(const FrameView& f) {
    return {f.real(frame::kUpperValue), f.real(frame::kUpperCount), f.real(frame::kMainValue)};
}

// ---- Stage: units ----

void setVelocityUnit(DisplayUnitState& units, VelocityUnit unit) {
    units.velocityUnitIndex = unit;
    units.velocityUnitText = kVelocityUnits[unit].text;
    units.velocityFactor = kVelocityUnits[unit].factor;
}

// The display unit state after this frame, and the unit beside the main value.
void applyUnitBits(const FrameView& f, const FrameModes& modes, DisplayUnitState& units,
                   std::string& mainUnitText) {
    // Celsius is tested after Fahrenheit, so with both bits set the unit ends up Celsius; with
    // neither, the unit from earlier frames stays.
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
    // Later rows override earlier ones when several bits are set, and with none set the velocity
    // unit from earlier frames stays.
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
    bool mainUnitSet = false;
    // The last matching row wins, so m beats ft, CFM and CMM. A main unit bit with no velocity
    // unit chosen yet forces metres per second, which gives the velocity text and factor a value.
    for (const auto& [bit, text] : mainUnitBits) {
        if (f.bit(bit)) {
            if (units.velocityUnitIndex == NoVelocityUnit) {
                setVelocityUnit(units, MetresPerSecond);
            }
            mainUnitText = text;
            mainUnitSet = true;
        }
    }
    // Without a main unit bit the main value is a velocity; temperature mode then replaces either
    // choice.
    if (!mainUnitSet) {
        mainUnitText = units.velocityUnitText;
    }
    if (modes.temperature) {
        mainUnitText = units.tempUnitText;
    }
}

// ---- Stage: channels ----

// The three measured channels as the frame gives them, before validation.
ChannelValues readChannels(const FrameView& f, const FrameModes& modes, const DisplayValues& v,
                           std::uint8_t& irSettlingCount) {
    // The flow channels stay zero here until validateAndAddFlows fills them.
    ChannelValues slot{};
    slot[AirT] = modes.temperature ? kNoData : f.real(frame::kAirT);
    slot[AirV] = modes.temperature ? kNoData : f.real(frame::kAirV);

    float ir = f.real(frame::kIrT);
    // The meter's range codes become the decoder's own over- and under-range values, which
    // formatExtremes shows as +OL and -OL.
    if (ir == frame::kIrOverRangeCode) {
        ir = kIrOverRange;
    } else if (ir == frame::kIrUnderRangeCode) {
        ir = kIrUnderRange;
    }
    // After an invalid IR reading the sensor needs two readings to settle.
    if (ir < kLowestTemperature) {
        irSettlingCount = 0;
    } else if (ir > kLowestTemperature && irSettlingCount < DecoderState::kSettledCount) {
        ir = kNoData;
        ++irSettlingCount;
    }
    slot[IrT] = ir;
    // The negated test also catches a NaN count, which blanks the IR channel too.
    if (!(v.upperCount < 0.0f)) {
        slot[IrT] = kNoData; // the upper line shows a count, not the IR temperature
    }
    // No probe blanks both air channels, whatever the temperature mode set.
    if (v.upper == frame::kNoProbe) {
        slot[AirT] = kNoData;
        slot[AirV] = kNoData;
    }
    return slot;
}

// ---- Stage: texts ----

void applyAnnunciators(const FrameView& f, DisplayTexts& t) {
    // Every field starts as blanks, so a field whose bit is clear still holds a blank text.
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
    // Thus MIN beats MAX, VEL beats FLOW and X10 beats X100; the pointer to member picks which
    // field is written.
    for (const auto& [bit, target] : rows) {
        if (f.bit(bit)) {
            t.*(target.first) = target.second;
        }
    }
}

// While the user sets the area, the thousands of the main value tell how many
// leading zeros the meter shows. Lowers w by those thousands.
std::string areaMainText(float& w) {
    using frame::kAreaLeadingZero1;
    using frame::kAreaLeadingZero2;
    using frame::kAreaLeadingZero3;
    // Below 1000: 5.125 gives "5.125", 12.5 gives "12.50", 123.4 gives "123.4".
    std::string text = printfValue("%.3f", w);
    if (w >= kAreaTwoDecimals && w < kAreaLeadingZero1) {
        text = printfValue("%.2f", w);
    }
    if (w >= kAreaOneDecimal && w < kAreaLeadingZero1) {
        text = printfValue("%.1f", w);
    }
    // 1005 becomes 5 and "05.00"; 1012.3 becomes about 12.3 and "012.3"; 1000.5 becomes 0.5 and
    // "0.500".
    if (w >= kAreaLeadingZero1 && w < kAreaLeadingZero2) {
        w -= kAreaLeadingZero1;
        text = w < 1.0f ? printfValue("%.3f", w) : printfValue("0%.2f", w);
        if (w >= 10.0f) {
            text = printfValue("0%.1f", w);
        }
    }
    // 2000.5 becomes 0.5 and "00.50"; 2003 becomes 3 and "003.0"; a rest below 0.1 keeps plain
    // three decimals.
    if (w >= kAreaLeadingZero2 && w < kAreaLeadingZero3) {
        w -= kAreaLeadingZero2;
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
    // Above 3000 the rest gets two leading zeros from 0.1 and one from 0.01; below 0.01 there are
    // none.
    if (w >= kAreaLeadingZero3) {
        w -= kAreaLeadingZero3;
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
    // The negative all-zero codes fall in none of the ranges above, so w reaches here unchanged
    // and these fixed texts replace its "%.3f" text.
    if (w == frame::kAreaZeroPoint3) {
        text = "0.000";
    } else if (w == frame::kAreaZeroPoint2) {
        text = "00.00";
    } else if (w == frame::kAreaZeroPoint1) {
        text = "000.0";
    }
    return text;
}

// The sixteen display texts of the frame, in the units after it.
DisplayTexts displayTexts(const FrameView& f, const FrameModes& modes, const DisplayValues& v,
                          const DisplayUnitState& units, const std::string& mainUnitText) {
    DisplayTexts t;
    applyAnnunciators(f, t);

    t.upperValue = printfValue("%.1f", v.upper);
    t.tempLabel = units.tempUnitText;
    // A negative count means no count is shown.
    t.upperCount = v.upperCount < 0.0f ? kFiveBlanks : fmt::wholeNumberText(v.upperCount);

    // Later tests override earlier ones: m/s gets two decimals, ft/min from 1000 the four-digit
    // text, and flow mode the flow text over both.
    const float m = v.main;
    t.mainValue = fmt::cutOneDecimalText(m);
    if (units.velocityUnitIndex == MetresPerSecond) {
        t.mainValue = printfValue("%.2f", m);
    }
    if (units.velocityUnitIndex == FeetPerMinute && m >= kMainValueFourDigits) {
        t.mainValue = fmt::fourDigitText(m);
    }
    if (modes.flow) {
        t.mainValue = fmt::flowDisplayText(m);
    }
    // The missing mark is itself overridden by the area, temperature and range texts below.
    if (v.upper == frame::kNoProbe) {
        t.upperValue = fmt::kMissing;
        t.mainValue = fmt::kMissing;
    }
    // Only the area stage lowers this copy by the leading-zero thousands; temperature mode then
    // formats the lowered value.
    float working = m;
    if (modes.area) {
        t.mainValue = areaMainText(working);
    }
    if (modes.temperature) {
        t.upperValue = kFiveBlanks;
        t.upperCount = kFiveBlanks;
        t.tempLabel = kTwoBlanks;
        t.mainValue = fmt::cutOneDecimalText(working);
    }
    // Range texts come after all value texts, and over-range after under-range, so +OL wins when
    // both bits are set.
    if (f.bit(frame::kUnderRange)) {
        t.mainValue = "-OL";
    }
    if (f.bit(frame::kOverRange)) {
        t.mainValue = "+OL";
    }
    // Area mode, applied last, also overrides the FLOW or VEL annunciator with AREA.
    if (modes.area) {
        t.upperValue = kFiveBlanks;
        t.tempLabel = kTwoBlanks;
        t.mode = "AREA";
    }
    t.mainUnit = mainUnitText;
    return t;
}

// ---- Stage: validation and flows ----

// A value that is not a reading becomes the no-data marker. NaN and infinities
// are not readings either: they would poison the graph, the files and the
// alarms; nor is a value too large to show in every unit.
float validTemperature(float v) {
    // The Fahrenheit check rejects a finite Celsius value whose conversion overflows.
    return std::isfinite(v) && v >= kLowestTemperature && std::isfinite(fmt::toFahrenheit(v))
               ? v
               : kNoData;
}

float validVelocity(float v) {
    // Velocities must be non-negative and stay finite after scaling by the largest unit factor.
    return std::isfinite(v) && v >= 0.0f && std::isfinite(v * kLargestVelocityFactor) ? v : kNoData;
}

float flowReading(float raw) {
    // A non-finite product, from an overflow, yields no data.
    return std::isfinite(raw) ? fmt::quantiseFlow(raw) : kNoData;
}

void validateAndAddFlows(ChannelValues& slot, float areaFt2, float areaM2) {
    slot[AirT] = validTemperature(slot[AirT]);
    slot[IrT] = validTemperature(slot[IrT]);
    slot[AirV] = validVelocity(slot[AirV]);
    const bool haveVelocity = slot[AirV] >= 0.0f;
    // Flow is area times velocity in m/s times a unit factor; for example 2 m² at 1.5 m/s gives 2
    // × 1.5 × 60 = 180 per minute before quantising.
    slot[Cfm] = haveVelocity ? flowReading(areaFt2 * slot[AirV] * kFeetPerMinutePerMetrePerSecond)
                             : kNoData;
    slot[Cmm] = haveVelocity ? flowReading(areaM2 * slot[AirV] * kSecondsPerMinute) : kNoData;
}

// ---- Stage: extremes ----

void updateExtreme(float v, float& max, float& min) {
    // The maximum takes any value at least as large; the minimum takes only values above
    // kLowestTemperature.
    if (max <= v) {
        max = v;
    }
    if (min >= v && v > kLowestTemperature) {
        min = v;
    }
}

// Runs on validated channels, so no NaN or infinity reaches the extremes.
void updateExtremes(const ChannelValues& slot, RunningExtremes& e) {
    updateExtreme(slot[AirT], e.airTMax, e.airTMin);
    updateExtreme(slot[IrT], e.irTMax, e.irTMin);
    updateExtreme(slot[AirV], e.airVMax, e.airVMin);
}

// Why a read is not a frame, in a few words for the trace; empty for a frame.
std::string frameFault(std::span<const std::uint8_t> bytes) {
    // The length is checked first so the header and trailer reads stay inside the span; bytes past
    // kLength are accepted and ignored.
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

} // namespace

bool isFrame(std::span<const std::uint8_t> bytes) {
    return frameFault(bytes).empty();
}

DecodeResult decodeFrame(std::span<const std::uint8_t> bytes, const DecoderState& state) {
    if (std::string fault = frameFault(bytes); !fault.empty()) {
        // A dropped read returns the input state, leaving the settling count and extremes
        // untouched.
        return DecodeResult{Status::failure(std::move(fault)), state};
    }
    const FrameView f(bytes);
    // Stages write into this copy; the caller's state is never changed.
    DecoderState s = state;
    const FrameModes modes = readModes(f);
    const DisplayValues values = readDisplayValues(f);

    MeterReading r;
    // The flag bytes are copied raw from byte 5 on, as many as the reading holds.
    for (std::size_t i = 0; i < r.flags.size(); ++i) {
        r.flags[i] = f.byte(frame::kFlags5 + i);
    }
    r.upperValue = values.upper;
    r.upperCount = values.upperCount;
    r.mainValue = values.main;
    r.areaFt2 = f.real(frame::kAreaFt2);
    r.areaM2 = f.real(frame::kAreaM2);
    r.areaMode = modes.area;
    // Outside area mode the digit index is zero whatever byte 43 holds.
    r.areaDigit = modes.area ? f.byte(frame::kAreaDigit) : 0;
    r.batteryText = f.bit(frame::kBatteryLow) ? "Low" : "Normal";
    r.backlight = f.bit(frame::kBacklight);

    // Must run before the texts, which format with the updated units and main unit text.
    applyUnitBits(f, modes, s.units, s.mainUnitText);
    r.units = s.units;
    r.channels = readChannels(f, modes, values, s.irSettlingCount);
    r.texts = displayTexts(f, modes, values, s.units, s.mainUnitText);
    // Validation follows the texts, which show the raw floats, and precedes the extremes.
    validateAndAddFlows(r.channels, r.areaFt2, r.areaM2);
    updateExtremes(r.channels, s.extremes);

    return DecodeResult{std::move(r), std::move(s)};
}

ExtremeTexts formatExtremes(const RunningExtremes& e, const DisplayUnitState& units) {
    const bool inF = units.tempInF != 0;
    const std::string tempSuffix = std::string(" ") + temperatureUnitTexts(inF).letter;
    // Extremes still at their unseen sentinels keep the default texts of ExtremeTexts.
    auto seenMax = [](float v) { return v != RunningExtremes::kMaxUnseen; };
    auto seenMin = [](float v) { return v != RunningExtremes::kMinUnseen; };
    auto airT = [&](float v) { return fmt::airTemperatureText(v, inF) + tempSuffix; };
    // IR range sentinels show as +OL or -OL with no unit.
    auto irT = [&](float v) {
        if (v == kIrOverRange) {
            return std::string("+OL");
        }
        if (v == kIrUnderRange) {
            return std::string("-OL");
        }
        return fmt::irTemperatureText(v, inF) + tempSuffix;
    };
    // Velocities are scaled by the current unit factor and followed directly by the unit text,
    // with no space.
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

} // namespace quelm
