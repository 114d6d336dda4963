/*
 * Checks decodeFrame and formatExtremes on frames built with FrameBuilder, whose defaults give a
 * valid frame that tests then change field by field. Each decode takes a DecoderState and returns
 * the next one beside the reading. Tests that need memory across frames, such as units, IR
 * settling and running extremes, feed result.state into the next call. Most cases instead decode
 * one frame from a fresh state through decodeOne. The cases cover frame recognition and drop
 * reasons, display texts per mode and unit, derived flow channels with their rounding bands, and
 * NaN, infinity and huge floats never reaching channels or texts.
 */
#include "core/meter/frame_decoder.h"

#include "support/frame_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace quelm {
namespace {

using test::FrameBuilder;
namespace f = frame;

// Decodes one frame from the given state, a fresh one by default; a dropped read fails the test
// with its reason but still returns an empty reading, so the calling test runs on and reports its
// own checks too.
MeterReading decodeOne(const std::vector<std::uint8_t>& bytes, DecoderState state = {}) {
    auto result = decodeFrame(bytes, state);
    EXPECT_TRUE(result.reading.ok()) << result.reading.reason();
    return result.reading.ok() ? result.reading.value() : MeterReading{};
}

TEST(FrameRecognition, HeaderTrailerAndLengthDecide) {
    // Extra bytes after a complete frame do not stop it being recognised.
    const std::vector<std::uint8_t> good = FrameBuilder().extraBytes(1); // a 50-byte read
    EXPECT_TRUE(isFrame(good));

    auto badTrailer = good;
    badTrailer[f::kTrailerOffset] = 0x00;
    auto badHeader = good;
    badHeader[2] = 0x00;
    auto shortRead = good;
    // One byte short; the expected reason below implies a frame length of 49 bytes.
    shortRead.resize(f::kLength - 1);
    auto midRead = good; // a frame that starts later in the read is not found
    // Prepending a byte moves the header off index 0, and the decoder does not search further into
    // the read.
    midRead.insert(midRead.begin(), 0x11);
    const std::pair<const std::vector<std::uint8_t>*, const char*> dropped[] = {
        {&badTrailer, "bad trailer 00 at byte 48"},
        {&badHeader, "no frame header at the start"},
        {&shortRead, "short read: 48 of 49 bytes"},
        {&midRead, "no frame header at the start"},
    };
    for (const auto& [bytes, reason] : dropped) {
        DecoderState state;
        // A known value, so any change a dropped read made to the state would show in the check
        // below.
        state.irSettlingCount = 0;
        const auto result = decodeFrame(*bytes, state);
        EXPECT_FALSE(result.reading.ok());
        EXPECT_EQ(result.reading.reason(), reason) << "the read says why it was dropped";
        EXPECT_EQ(result.state.irSettlingCount, 0) << "a dropped read changes nothing";
    }
    EXPECT_FALSE(isFrame({}));
}

TEST(FrameRecognition, ReadsOfAnyLengthAreSafe) {
    DecoderState state;
    // Sizes run from empty to far past a frame: below kLength every read must be dropped, and from
    // kLength on, the frame copied over the start must decode.
    for (std::size_t size : {0u, 1u, 5u, 48u, 49u, 50u, 4096u, 65536u}) {
        std::vector<std::uint8_t> bytes(size, 0xAA);
        if (size >= f::kLength) {
            std::vector<std::uint8_t> frameBytes = FrameBuilder();
            std::copy(frameBytes.begin(), frameBytes.end(), bytes.begin());
        }
        // state is never replaced, so each size decodes from the same starting state.
        const auto result = decodeFrame(bytes, state);
        EXPECT_EQ(result.reading.ok(), size >= f::kLength) << size;
    }
}

struct MainTextCase {
    const char* name;
    std::vector<f::Bit> bits;
    float mainValue;
    const char* expected;
};

TEST(MainValueText, FollowsModeAndUnit) {
    // Values are cut, not rounded: 1.27 km/h shows 1.2. In area mode the thousands part of the
    // value picks how many leading zeros to show and the rest is the shown number, so 2000.5 gives
    // "00.50" and 3000.05 gives "00.05". The values -1, -2 and -3 give all-zero forms with one,
    // two or three zeros before the point.
    const MainTextCase cases[] = {
        {"km/h cuts to one decimal", {f::kKmPerHour}, 1.27f, "1.2"},
        {"m/s shows two decimals", {f::kMetresPerSecond}, 1.27f, "1.27"},
        {"ft/min from 1000 shows four digits", {f::kFeetPerMinute}, 12345.0f, "1234"},
        {"ft/min below 1000", {f::kFeetPerMinute}, 590.68f, "590.6"},
        {"flow three decimals cut", {f::kUnitCfm}, 2.5678f, "2.567"},
        {"flow two decimals cut", {f::kUnitCfm}, 25.678f, "25.67"},
        {"flow one decimal cut", {f::kUnitCmm}, 150.27f, "150.2"},
        {"flow four digits", {f::kUnitCfm}, 2500.0f, "2500"},
        {"area two decimals", {f::kAreaMode, f::kUnitFt2}, 12.5f, "12.50"},
        {"area three decimals", {f::kAreaMode, f::kUnitFt2}, 1.5f, "1.500"},
        {"area one leading zero", {f::kAreaMode, f::kUnitFt2}, 1012.5f, "012.5"},
        {"area one leading zero below 1", {f::kAreaMode, f::kUnitFt2}, 1000.5f, "0.500"},
        {"area two leading zeros", {f::kAreaMode, f::kUnitFt2}, 2000.5f, "00.50"},
        {"area two leading zeros above 1", {f::kAreaMode, f::kUnitFt2}, 2001.5f, "001.5"},
        {"area three leading zeros", {f::kAreaMode, f::kUnitM2}, 3000.5f, "000.5"},
        {"area three leading zeros, hundredths", {f::kAreaMode, f::kUnitM2}, 3000.05f, "00.05"},
        {"area zero code 1", {f::kAreaMode, f::kUnitM2}, -1.0f, "0.000"},
        {"area zero code 2", {f::kAreaMode, f::kUnitM2}, -2.0f, "00.00"},
        {"area zero code 3", {f::kAreaMode, f::kUnitM2}, -3.0f, "000.0"},
        {"temperature mode cuts", {f::kTempModeC}, 25.47f, "25.4"},
        {"under range", {f::kUnderRange}, 3.0f, "-OL"},
        {"over range wins", {f::kUnderRange, f::kOverRange}, 3.0f, "+OL"},
    };
    for (const auto& c : cases) {
        FrameBuilder b;
        // Drops the builder's default flags so only the case's bits choose mode and unit.
        b.clearFlags();
        for (auto bit : c.bits)
            b.set(bit);
        b.real(f::kMainValue, c.mainValue);
        EXPECT_EQ(decodeOne(b).texts.mainValue, c.expected) << c.name;
    }
}

TEST(DisplayTexts, UpperLineAndTemperatureMode) {
    // Upper count: negative shows blanks and keeps IRT; 0 or more shows it and drops IRT.
    auto noCount = decodeOne(FrameBuilder().real(f::kUpperCount, -1.0f));
    EXPECT_EQ(noCount.texts.upperCount, "     ");
    EXPECT_EQ(noCount.channels[IrT], 25.0f);
    auto count = decodeOne(FrameBuilder().real(f::kUpperCount, 0.0f));
    EXPECT_EQ(count.texts.upperCount, "0");
    EXPECT_EQ(count.channels[IrT], kNoData);

    // No probe: both values show "----" and AirT, AirV hold no reading.
    auto noProbe = decodeOne(FrameBuilder().real(f::kUpperValue, -1000.0f));
    EXPECT_EQ(noProbe.texts.upperValue, "----");
    EXPECT_EQ(noProbe.texts.mainValue, "----");
    EXPECT_EQ(noProbe.channels[AirT], kNoData);
    EXPECT_EQ(noProbe.channels[AirV], kNoData);
    // Cfm has no reading either, since the flows are built on AirV.
    EXPECT_EQ(noProbe.channels[Cfm], kNoData);

    // Temperature mode blanks the whole upper line and the temperature label, moves the unit into
    // the main unit text and marks the units as Fahrenheit.
    auto temp =
        decodeOne(FrameBuilder().clearFlags().set(f::kTempModeF).real(f::kUpperCount, 3.0f));
    EXPECT_EQ(temp.texts.upperValue, "     ");
    EXPECT_EQ(temp.texts.upperCount, "     ");
    EXPECT_EQ(temp.texts.tempLabel, "  ");
    EXPECT_EQ(temp.texts.mainUnit, "F");
    EXPECT_EQ(temp.units.tempInF, 1);
    EXPECT_EQ(temp.channels[AirT], kNoData);
    EXPECT_EQ(temp.channels[AirV], kNoData);

    // The area digit byte is carried through unchanged into areaDigit.
    auto area = decodeOne(
        FrameBuilder().clearFlags().set({f::kAreaMode, f::kUnitFt2}).byte(f::kAreaDigit, 3));
    EXPECT_EQ(area.texts.mode, "AREA");
    EXPECT_EQ(area.texts.upperValue, "     ");
    EXPECT_EQ(area.texts.mainUnit, "ft");
    EXPECT_EQ(area.areaDigit, 3);
}

TEST(DisplayTexts, AnnunciatorsBlankAndWinners) {
    // The builder's defaults set no annunciator bits, so each indicator text is a run of spaces
    // and the battery reads Normal.
    auto blank = decodeOne(FrameBuilder());
    EXPECT_EQ(blank.texts.upperHold, "    ");
    EXPECT_EQ(blank.texts.upperMaxMin, "   ");
    EXPECT_EQ(blank.texts.ir, "       ");
    EXPECT_EQ(blank.texts.link, "       ");
    EXPECT_EQ(blank.texts.lowerRec, "     ");

    // Both bits of each competing pair are set, so the expected texts show which wins: MIN over
    // MAX, VEL over FLOW and X10 over X100.
    auto all = decodeOne(FrameBuilder().set(
        {f::kUpperRec, f::kUpperMax, f::kUpperMin, f::kLowerMax, f::kLowerMin, f::kLowerHold,
         f::kUpperHold, f::kIrTemp, f::kVel, f::kFlow, f::kAverage, f::kX10, f::kX100, f::kPcLink,
         f::kLowerRec, f::kBatteryLow, f::kBacklight}));
    EXPECT_EQ(all.texts.upperRec, "REC");
    EXPECT_EQ(all.texts.lowerRec, "REC");
    EXPECT_EQ(all.texts.upperMaxMin, "MIN");
    EXPECT_EQ(all.texts.lowerMaxMin, "MIN");
    EXPECT_EQ(all.texts.upperHold, "HOLD");
    EXPECT_EQ(all.texts.lowerHold, "HOLD");
    EXPECT_EQ(all.texts.ir, "IRTEMP");
    EXPECT_EQ(all.texts.mode, "VEL");
    EXPECT_EQ(all.texts.average, "AVG");
    EXPECT_EQ(all.texts.range, "X10");
    EXPECT_EQ(all.texts.link, "PC-LINK");
    EXPECT_EQ(all.batteryText, "Low");
    EXPECT_TRUE(all.backlight);
    EXPECT_EQ(blank.batteryText, "Normal");
}

TEST(DisplayUnits, PersistAcrossFramesAndFollowBitOrder) {
    // One state is threaded through the frames below, because units live in DecoderState, not in
    // each frame.
    DecoderState s;
    // The first flow frame with no velocity unit seen picks m/s.
    auto r = decodeFrame(FrameBuilder().clearFlags().set(f::kUnitCfm), s);
    EXPECT_EQ(r.state.units.velocityUnitText, "m/s");
    EXPECT_EQ(r.reading->texts.mainUnit, "CFM");
    s = r.state;

    // Later bits override earlier ones: knots is applied last.
    r = decodeFrame(FrameBuilder().clearFlags().set({f::kKmPerHour, f::kKnots}), s);
    EXPECT_EQ(r.state.units.velocityUnitIndex, Knots);
    // velocityFactor converts m/s into the chosen unit; later tests use 3.6 for km/h.
    EXPECT_EQ(r.state.units.velocityFactor, 1.944f);
    EXPECT_EQ(r.reading->texts.mainUnit, "knots");
    s = r.state;

    // A frame with no unit bits keeps the units; Celsius wins over Fahrenheit.
    r = decodeFrame(FrameBuilder().clearFlags().set({f::kFahrenheit, f::kCelsius}), s);
    EXPECT_EQ(r.state.units.velocityUnitText, "knots");
    EXPECT_EQ(r.state.units.tempUnitText, "C");
    EXPECT_EQ(r.state.units.tempInF, 0);

    // Area and flow frames show their own unit instead of the velocity unit.
    r = decodeFrame(FrameBuilder().clearFlags().set({f::kAreaMode, f::kUnitM2}), r.state);
    EXPECT_EQ(r.reading->texts.mainUnit, "m");
}

TEST(Channels, IrCodesAndSettling) {
    // The large positive and negative IR codes read as the fixed values 510 and -55, which
    // formatExtremes later shows as +OL and -OL.
    auto over = decodeOne(FrameBuilder().real(f::kIrT, 99999.0f));
    EXPECT_EQ(over.channels[IrT], 510.0f);
    auto under = decodeOne(FrameBuilder().real(f::kIrT, -99999.0f));
    EXPECT_EQ(under.channels[IrT], -55.0f);

    DecoderState s;
    // An IR reading of -200 starts settling: the next two frames report no IR data even with a
    // valid 25, and the third and fourth show it.
    auto r = decodeFrame(FrameBuilder().real(f::kIrT, -200.0f), s);
    const float expected[] = {kNoData, kNoData, 25.0f, 25.0f};
    for (float e : expected) {
        r = decodeFrame(FrameBuilder().real(f::kIrT, 25.0f), r.state);
        EXPECT_EQ(r.reading->channels[IrT], e);
    }
}

TEST(Channels, ValidationAndFlows) {
    // The first two expectations pin the Cfm and Cmm values built from AirV and the two area
    // fields.
    auto r = decodeOne(
        FrameBuilder().real(f::kAirV, 2.0f).real(f::kAreaFt2, 1.5f).real(f::kAreaM2, 0.14f));
    EXPECT_FLOAT_EQ(r.channels[Cfm], 590.6f);
    EXPECT_FLOAT_EQ(r.channels[Cmm], 16.79f);

    // A negative AirV and an AirT of -100.5 fall outside the accepted ranges, so both read as no
    // data, and so do the flows built on AirV.
    r = decodeOne(
        FrameBuilder().real(f::kAirV, -1.0f).real(f::kAirT, -100.5f).real(f::kAreaFt2, 1.5f));
    EXPECT_EQ(r.channels[AirV], kNoData);
    EXPECT_EQ(r.channels[AirT], kNoData);
    EXPECT_EQ(r.channels[Cfm], kNoData);
    EXPECT_EQ(r.channels[Cmm], kNoData);

    // Quantisation bands: 3 decimals below 10, 2 below 100, 1 below 1000, whole above.
    struct Q {
        float airV, area, cmm;
    };
    // In each case Cmm equals AirV times area times 60, and the cases step by ten so each lands in
    // a different band; the 0.002 tolerance allows for float error.
    const Q cases[] = {
        {0.1f, 0.5f, 3.0f}, {1.0f, 0.5f, 30.0f}, {10.0f, 0.5f, 300.0f}, {10.0f, 5.0f, 3000.0f}};
    for (const auto& q : cases) {
        r = decodeOne(FrameBuilder().real(f::kAirV, q.airV).real(f::kAreaM2, q.area));
        EXPECT_NEAR(r.channels[Cmm], q.cmm, 0.002f) << q.cmm;
    }
    // 1.0 × 0.123456 × 60 = 7.40736, which is below 10 and so keeps three decimals: 7.407.
    r = decodeOne(FrameBuilder().real(f::kAirV, 1.0f).real(f::kAreaM2, 0.123456f));
    EXPECT_FLOAT_EQ(r.channels[Cmm], 7.407f);
}

TEST(Channels, AnyBitPatternIsSafe) {
    const float nasty[] = {std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           3.0e38f,
                           -3.0e38f,
                           std::numeric_limits<float>::denorm_min()};
    const std::size_t offsets[] = {f::kAirT,       f::kAirV,      f::kIrT,     f::kUpperValue,
                                   f::kUpperCount, f::kMainValue, f::kAreaFt2, f::kAreaM2};
    const std::vector<std::vector<f::Bit>> modes = {
        {f::kFeetPerMinute}, {f::kUnitCfm}, {f::kAreaMode}, {f::kTempModeC}};
    // Each hostile value goes into every float field at once, under each mode.
    for (const auto& mode : modes) {
        for (float v : nasty) {
            FrameBuilder b;
            b.clearFlags();
            for (auto bit : mode)
                b.set(bit);
            for (auto offset : offsets)
                b.real(offset, v);
            const auto r = decodeOne(b);
            for (float c : r.channels) {
                EXPECT_TRUE(std::isfinite(c)) << "channels hold readings or the no-data marker";
            }
        }
    }
    // Truncations saturate rather than overflow.
    EXPECT_EQ(decodeOne(FrameBuilder().real(f::kUpperCount, 3.0e38f)).texts.upperCount,
              "2147483647");
    // 3e38 ft/min saturates to 2147483647, and the four-digit ft/min form keeps only its first
    // four digits, 2147.
    EXPECT_EQ(
        decodeOne(FrameBuilder().clearFlags().set(f::kFeetPerMinute).real(f::kMainValue, 3.0e38f))
            .texts.mainValue,
        "2147");
    // 3e38 × 3e38 overflows float to infinity, so Cfm holds no reading.
    auto flow = decodeOne(FrameBuilder().real(f::kAirV, 3.0e38f).real(f::kAreaFt2, 3.0e38f));
    EXPECT_EQ(flow.channels[Cfm], kNoData) << "an infinite flow is not a reading";
    // 1e9 × 1e9 is finite but far beyond int range, so the whole-number band clamps Cmm to the int
    // maximum.
    flow = decodeOne(FrameBuilder().real(f::kAirV, 1.0e9f).real(f::kAreaM2, 1.0e9f));
    EXPECT_EQ(flow.channels[Cmm], 2147483647.0f);
}

// A text made from a value that is not finite shows the no-data form, never
// "nan" or "inf"; a value whose shown form would not be finite is no reading.
struct NonFiniteTextCase {
    const char* what;
    std::vector<f::Bit> mode;
    std::size_t offset;
    float value;
    // Points at the DisplayTexts member the case checks, which is read back through .* below.
    std::string DisplayTexts::*text;
};

TEST(NonFiniteValues, TextsShowTheNoDataForm) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const NonFiniteTextCase cases[] = {
        {"upper value NaN", {f::kMetresPerSecond}, f::kUpperValue, nan, &DisplayTexts::upperValue},
        {"upper value inf", {f::kMetresPerSecond}, f::kUpperValue, inf, &DisplayTexts::upperValue},
        {"upper count NaN", {f::kMetresPerSecond}, f::kUpperCount, nan, &DisplayTexts::upperCount},
        {"upper count inf", {f::kMetresPerSecond}, f::kUpperCount, inf, &DisplayTexts::upperCount},
        {"m/s NaN", {f::kMetresPerSecond}, f::kMainValue, nan, &DisplayTexts::mainValue},
        {"m/s -inf", {f::kMetresPerSecond}, f::kMainValue, -inf, &DisplayTexts::mainValue},
        {"ft/min inf", {f::kFeetPerMinute}, f::kMainValue, inf, &DisplayTexts::mainValue},
        {"km/h NaN", {f::kKmPerHour}, f::kMainValue, nan, &DisplayTexts::mainValue},
        {"CFM inf", {f::kUnitCfm}, f::kMainValue, inf, &DisplayTexts::mainValue},
        {"CMM NaN", {f::kUnitCmm}, f::kMainValue, nan, &DisplayTexts::mainValue},
        {"area inf", {f::kAreaMode, f::kUnitFt2}, f::kMainValue, inf, &DisplayTexts::mainValue},
        {"area NaN", {f::kAreaMode, f::kUnitFt2}, f::kMainValue, nan, &DisplayTexts::mainValue},
        {"temperature inf", {f::kTempModeF}, f::kMainValue, inf, &DisplayTexts::mainValue},
    };
    for (const NonFiniteTextCase& c : cases) {
        FrameBuilder b;
        // The builder's flags are cleared first, then only the case's mode bits are set, so they
        // alone choose the formatting.
        b.clearFlags().real(c.offset, c.value);
        for (const f::Bit bit : c.mode) {
            b.set(bit);
        }
        EXPECT_EQ(decodeOne(b).texts.*(c.text), "----") << c.what;
    }
}

TEST(NonFiniteValues, ValuesTooLargeToShowAreNoReading) {
    const float huge = std::numeric_limits<float>::max();
    DecoderState s;
    // The first frame records valid extremes of 2 m/s and 20 C.
    s = decodeFrame(FrameBuilder().real(f::kAirV, 2.0f).real(f::kAirT, 20.0f), s).state;
    const auto r = decodeFrame(FrameBuilder()
                                   .clearFlags()
                                   .set({f::kFeetPerMinute, f::kFahrenheit})
                                   .real(f::kAirV, huge)
                                   .real(f::kAirT, huge),
                               s);
    ASSERT_TRUE(r.reading);
    EXPECT_EQ(r.reading->channels[AirV], kNoData) << "FLT_MAX m/s is infinite in ft/min";
    EXPECT_EQ(r.reading->channels[AirT], kNoData) << "FLT_MAX C is infinite in F";
    // The extremes keep the first frame's values and are shown in the units the second frame
    // switched to: 2 m/s as 393.7 ft/min and 20 C as 68.0 F.
    const ExtremeTexts texts = formatExtremes(r.state.extremes, r.state.units);
    EXPECT_EQ(texts.airVMax, "393.7ft/min");
    EXPECT_EQ(texts.airTMax, "68.0 F");
}

TEST(Extremes, TrackAndFormat) {
    DecoderState s;
    // The over and under IR codes, kept as extremes, print as overload texts.
    auto r = decodeFrame(FrameBuilder().real(f::kIrT, 99999.0f), s);
    r = decodeFrame(FrameBuilder().real(f::kIrT, -99999.0f), r.state);
    auto texts = formatExtremes(r.state.extremes, r.state.units);
    EXPECT_EQ(texts.irTMax, "+OL");
    EXPECT_EQ(texts.irTMin, "-OL");

    // Hand-set extremes: any field left unset counts as unseen.
    RunningExtremes e;
    e.airTMax = 25.0f;
    e.irTMin = 22.46f;
    e.airVMax = 3.456f;
    DisplayUnitState celsius;
    celsius.velocityUnitText = "m/s";
    texts = formatExtremes(e, celsius);
    EXPECT_EQ(texts.airTMax, "25.0 C");
    EXPECT_EQ(texts.airTMin, "") << "unseen extremes stay empty";
    // Temperatures are cut to one decimal, 22.46 to 22.4, while the velocity shows two decimals
    // and 3.456 becomes 3.46.
    EXPECT_EQ(texts.irTMin, "22.4 C");
    EXPECT_EQ(texts.airVMax, "3.46m/s");

    // The fields in order are tempInF, temperature text, velocity unit index, its text and its
    // factor from m/s; 25 C then shows as 77.0 F, and 3.456 × 3.6 = 12.44 km/h shows as 12.4.
    DisplayUnitState f1{1, "F", KmPerHour, "km/h", 3.6f};
    texts = formatExtremes(e, f1);
    EXPECT_EQ(texts.airTMax, "77.0 F");
    EXPECT_EQ(texts.irTMin, "72.4 F"); // 72.428 cut
    EXPECT_EQ(texts.airVMax, "12.4km/h");
}

TEST(Extremes, MinimumIgnoresInvalidValues) {
    DecoderState s;
    auto r = decodeFrame(FrameBuilder().real(f::kAirT, 20.0f), s);
    // -150 is outside the accepted AirT range, so it updates neither the minimum nor the maximum.
    r = decodeFrame(FrameBuilder().real(f::kAirT, -150.0f), r.state);
    r = decodeFrame(FrameBuilder().real(f::kAirT, 30.0f), r.state);
    EXPECT_EQ(r.state.extremes.airTMin, 20.0f);
    EXPECT_EQ(r.state.extremes.airTMax, 30.0f);
}

} // namespace
} // namespace quelm
