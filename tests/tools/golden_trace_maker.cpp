// Writes the golden traces of `quelm-cli decode` (tests/data/decode/*.hex):
// every flag bit on its own, the edges of each display ladder, a walk through
// every key of the virtual meter, and unit changes with the extremes shown in
// each unit. The traces are checked in; this program says how they were made
// and makes them again: golden_trace_maker tests/data/decode

#include "virtual_meter/frame_encoder.h"
#include "virtual_meter/meter_model.h"

#include "core/meter/hex_line.h"
#include "core/meter/meter_keys.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace quelm::vmeter {
namespace {

// Each trace is a text file with one line per entry: comments start with "# ", and each frame is
// encoded to bytes and written as one hex line.
class TraceFile {
public:
    // The stream opens and truncates the file here, but a failed open only shows later through
    // ok().
    explicit TraceFile(const std::filesystem::path& path) : out_(path) {}
    // main calls this after a whole trace is written, so a failed open or a failed write is
    // reported once, at the end; lines written to a failed stream are lost.
    bool ok() const { return out_.good(); }

    void comment(const std::string& text) { out_ << "# " << text << '\n'; }
    void frame(const FrameFields& fields) { out_ << formatHexLine(encodeFrame(fields)) << '\n'; }

private:
    std::ofstream out_;
};

// A plain velocity reading in m/s, as the meter sends it between modes.
FrameFields plainFrame() {
    // Starts from velocity mode in m/s with the PC link flag on; upperValue repeats airT and
    // mainValue repeats airV, as a meter would show them.
    FrameFields f;
    f.set(frame::kMetresPerSecond);
    f.set(frame::kVel);
    f.set(frame::kPcLink);
    f.airT = 22.5f;
    f.airV = 3.25f;
    f.irT = 25.75f;
    f.upperValue = 22.5f;
    f.mainValue = 3.25f;
    f.areaFt2 = 1.5f;
    // The same 1.5 ft² in square metres: 1.5 × 0.09290304 = 0.13935456.
    f.areaM2 = 0.13935456f;
    return f;
}

// The first frame has no flags at all; after it, each bit 0 to 7 of every flag byte from kFlags5
// through kFlags9 is written alone under a comment that names its byte and bit.
void writeFlagBits(TraceFile& t) {
    t.comment("No flag set, then each of the forty flag bits on its own.");
    FrameFields none = plainFrame();
    // Only the flags are cleared, so the float fields stay as in plainFrame and the frames differ
    // in their flag bits alone.
    none.flags = {};
    t.frame(none);
    for (std::size_t byte = frame::kFlags5; byte <= frame::kFlags9; ++byte) {
        for (unsigned bit = 0; bit < 8; ++bit) {
            // Copied fresh from `none` each time, so exactly one bit is set and none carries over
            // from the previous bit.
            FrameFields f = none;
            f.set(frame::Bit{byte, bit});
            t.comment("byte " + std::to_string(byte) + " bit " + std::to_string(bit));
            t.frame(f);
        }
    }
    t.comment("Both bits of each pair that writes the same text.");
    // Each pair is set together in one frame, so the trace records what decode writes when both
    // bits of a pair are on.
    for (const auto& [a, b] :
         {std::pair{frame::kUpperMax, frame::kUpperMin},
          std::pair{frame::kLowerMax, frame::kLowerMin}, std::pair{frame::kX10, frame::kX100},
          std::pair{frame::kVel, frame::kFlow}, std::pair{frame::kOverRange, frame::kUnderRange},
          std::pair{frame::kCelsius, frame::kFahrenheit}}) {
        FrameFields f = none;
        f.set(a);
        f.set(b);
        t.frame(f);
    }
}

void writeLadderEdges(TraceFile& t) {
    // The lambda takes the frame by value, so its mainValue changes never reach the caller's copy;
    // each value becomes one frame under a single comment.
    auto mainValues = [&](const std::string& what, FrameFields f,
                          std::initializer_list<float> values) {
        t.comment(what);
        for (const float v : values) {
            f.mainValue = v;
            t.frame(f);
        }
    };
    FrameFields cfm = plainFrame();
    // Velocity is switched off before flow is switched on, so exactly one of the two mode bits is
    // set.
    cfm.set(frame::kVel, false);
    cfm.set(frame::kFlow);
    cfm.set(frame::kUnitCfm);
    // The values sit on both sides of each edge, for example 9.9994 and 9.9996 either side of
    // where two decimals round up to 10.
    mainValues("CFM main value around 0.0005, 10, 100 and 1000.", cfm,
               {0.0f,    0.0005f,  0.0006f, 9.9994f,  9.9996f, 9.99999f, 10.0f,   10.004f,
                10.006f, 99.994f,  99.996f, 99.9999f, 100.0f,  100.04f,  100.06f, 999.94f,
                999.96f, 999.999f, 1000.0f, 1000.9f,  9999.0f, 12345.0f});
    // Copied from cfm, so flow mode stays on and only the unit bit changes.
    FrameFields cmm = cfm;
    cmm.set(frame::kUnitCfm, false);
    cmm.set(frame::kUnitCmm);
    mainValues("CMM main value at the same edges.", cmm,
               {9.99999f, 10.0f, 99.9999f, 100.0f, 999.999f, 1000.0f});

    FrameFields ftmin = plainFrame();
    ftmin.set(frame::kMetresPerSecond, false);
    ftmin.set(frame::kFeetPerMinute);
    mainValues("ft/min main value around 1000 (four digits) and its cut tenth.", ftmin,
               {0.04f, 0.05f, 0.06f, 590.55f, 999.9f, 999.99f, 1000.0f, 1234.9f, 99999.0f});
    FrameFields kmh = plainFrame();
    kmh.set(frame::kMetresPerSecond, false);
    kmh.set(frame::kKmPerHour);
    mainValues("km/h main value: one decimal, cut.", kmh, {0.05f, 0.06f, 10.04f, 10.06f, 999.99f});
    FrameFields ms = plainFrame();
    mainValues("m/s main value: two decimals, rounded by printf.", ms,
               {0.004f, 0.005f, 0.006f, 9.995f, 29.999f});

    t.comment("Flows from area and velocity around 10, 100 and 1000 CFM and CMM.");
    // Over plainFrame's 1.5 ft², a velocity converted to ft/min and multiplied by the area gives
    // the flow: for example 0.33866 m/s × 196.85 × 1.5 ≈ 100.0 ft³/min. The list straddles 10, 100
    // and 1000.
    for (const float airV : {0.0338f, 0.03386f, 0.0339f, 0.3386f, 0.33866f, 0.3387f, 3.3866f,
                             3.38667f, 3.3868f, 33.866f, 33.87f}) {
        FrameFields f = plainFrame();
        f.areaFt2 = 1.5f;
        f.areaM2 = 0.13935456f;
        f.airV = airV;
        t.frame(f);
    }
    // Over 1 m² the flow in m³/min is airV × 60: for example 0.16667 × 60 ≈ 10.0, 1.6667 × 60 ≈
    // 100 and 16.667 × 60 ≈ 1000.
    for (const float airV :
         {0.16666f, 0.166667f, 0.16667f, 1.6666f, 1.66667f, 1.6667f, 16.666f, 16.6667f, 16.667f}) {
        FrameFields f = plainFrame();
        f.areaFt2 = 1.0f;
        f.areaM2 = 1.0f;
        f.airV = airV;
        t.frame(f);
    }

    // Area mode with a fixed areaDigit. The values sit on each side of 10, 100 and each thousand,
    // with small fractions past 2000 and 3000 and the negatives -1 to -4, so every band's output
    // is captured.
    FrameFields area = plainFrame();
    area.set(frame::kVel, false);
    area.set(frame::kAreaMode);
    area.set(frame::kUnitFt2);
    area.areaDigit = 2;
    mainValues("Area main value in each band: plain, the thousands codes and the zero codes.", area,
               {0.0f,    0.5f,      9.999f,    10.0f,     10.5f,    99.99f,   100.0f,  150.5f,
                999.9f,  1000.0f,   1000.5f,   1000.999f, 1001.0f,  1009.99f, 1010.0f, 1099.9f,
                1999.9f, 2000.0f,   2000.05f,  2000.1f,   2000.5f,  2001.0f,  2009.9f, 2999.0f,
                3000.0f, 3000.001f, 3000.002f, 3000.005f, 3000.01f, 3000.05f, 3000.1f, 3000.5f,
                3005.0f, 4500.0f,   -1.0f,     -2.0f,     -3.0f,    -4.0f});
    // Copied from area, so area mode and areaDigit stay and only the unit changes to m².
    FrameFields areaM2 = area;
    areaM2.set(frame::kUnitFt2, false);
    areaM2.set(frame::kUnitM2);
    mainValues("Area in square metres.", areaM2, {0.139f, 1000.139f, 2000.139f, 3000.0139f});

    FrameFields temp = plainFrame();
    temp.set(frame::kVel, false);
    temp.set(frame::kTempModeC);
    mainValues("Temperature mode main value: one decimal, cut.", temp,
               {-40.06f, -40.04f, 0.04f, 0.05f, 0.06f, 22.45f, 22.46f, 99.99f});
    // One frame is reused, but both fields are set on every pass, so no value carries over. The
    // counts cover negative, zero, fractional and large.
    FrameFields upper = plainFrame();
    t.comment("Upper value, upper count and the probe's no-reading code.");
    for (const auto& [value, count] :
         {std::pair{22.44f, -1.0f}, std::pair{22.46f, 0.0f}, std::pair{-5.04f, 7.9f},
          std::pair{-1000.0f, -1.0f}, std::pair{22.5f, 123456.0f}}) {
        upper.upperValue = value;
        upper.upperCount = count;
        t.frame(upper);
    }
}

void writeKeyWalk(TraceFile& t) {
    MeterModel model(7);
    // Each frame is labelled by the step just taken, and measure() reads the model's state after
    // that step.
    auto measure = [&](const std::string& what) {
        t.comment(what);
        t.frame(model.measure());
    };
    measure("Switched on.");
    for (const MeterKeyDefinition& key : kMeterKeys) {
        // Power-off and AREA are pressed only in the sequences further down, after all the other
        // keys.
        if (key.key == MeterKey::PowerOff || key.key == MeterKey::Area) {
            continue;
        }
        // Three single presses of every other key; a double-click is added only for keys whose
        // definition allows it.
        for (int press = 1; press <= 3; ++press) {
            model.pressKey(key.key, false);
            measure("key " + std::to_string(key.controlId) + " press " + std::to_string(press));
        }
        if (key.doubleClick) {
            model.pressKey(key.key, true);
            measure("key " + std::to_string(key.controlId) + " double-click");
        }
    }
    // Each of the seven rounds moves one unit on and then shows the lower extremes and the average
    // in that unit.
    for (int unit = 0; unit < 7; ++unit) {
        model.pressKey(MeterKey::Units, false);
        measure("UNITS to the next unit");
        model.pressKey(MeterKey::LowerMaxMin, false);
        measure("MAXMIND in that unit");
        model.pressKey(MeterKey::Average, false);
        measure("AVG in that unit");
    }
    model.pressKey(MeterKey::Units, true);
    measure("UNITS double-click: Fahrenheit");
    model.pressKey(MeterKey::IrTemp, false);
    measure("IRT in Fahrenheit");
    // This second IRT press is not measured; it comes just before the double-click back to
    // Celsius.
    model.pressKey(MeterKey::IrTemp, false);
    model.pressKey(MeterKey::Units, true);
    measure("back to Celsius");
    // Four rounds: cursor on, one digit up, then two digits down.
    for (int step = 0; step < 4; ++step) {
        model.pressKey(MeterKey::Area, false);
        measure("AREA: cursor on");
        model.pressKey(MeterKey::UpperMaxMin, false);
        measure("digit up");
        model.pressKey(MeterKey::LowerMaxMin, false);
        model.pressKey(MeterKey::LowerMaxMin, false);
        measure("digit down twice");
    }
    model.pressKey(MeterKey::Area, false);
    measure("AREA after the last digit: editing ends");
    model.pressKey(MeterKey::Area, false);
    model.pressKey(MeterKey::UpperMaxMin, false);
    measure("AREA again, first digit up");
    model.pressKey(MeterKey::Area, true);
    measure("AREA double-click: editing ends");
    // Two presses, measured once after both.
    model.pressKey(MeterKey::PowerOff, false);
    model.pressKey(MeterKey::PowerOff, false);
    measure("Power off and on again");
}

void writeUnitChanges(TraceFile& t) {
    t.comment("Extremes first: highs and lows of AirT, IRT and AirV, IRT over and under range.");
    // Each tuple is one m/s frame with plainFrame's other fields unchanged, so the decoder's
    // running extremes see highs, lows and IRT beyond range before the unit changes.
    for (const auto& [airT, irT, airV] :
         {std::tuple{35.55f, 480.04f, 45.06f}, std::tuple{-20.25f, -40.06f, 0.05f},
          std::tuple{22.0f, 99999.0f, 3.0f}, std::tuple{22.0f, 30.0f, 3.0f},
          std::tuple{22.0f, 30.0f, 3.0f}, std::tuple{22.0f, -99999.0f, 3.0f}}) {
        FrameFields f = plainFrame();
        f.airT = airT;
        f.irT = irT;
        f.airV = airV;
        t.frame(f);
    }
    t.comment("The same extremes shown in every velocity unit and both temperature units.");
    const frame::Bit velocity[] = {frame::kFeetPerMinute, frame::kKmPerHour, frame::kMph,
                                   frame::kKnots, frame::kMetresPerSecond};
    // Temperature is the outer loop, so the five velocity units come first in Fahrenheit and then
    // in Celsius, ten frames in all.
    for (const frame::Bit temperature : {frame::kFahrenheit, frame::kCelsius}) {
        for (const frame::Bit unit : velocity) {
            FrameFields f = plainFrame();
            // The m/s bit is cleared before the chosen unit is set, so only one velocity unit is
            // on; the m/s pass sets it back.
            f.set(frame::kMetresPerSecond, false);
            f.set(unit);
            f.set(temperature);
            t.frame(f);
        }
    }
    t.comment("Flow and area units keep the velocity unit; temperature mode shows C or F.");
    for (const frame::Bit unit : {frame::kUnitCfm, frame::kUnitCmm, frame::kUnitFt2, frame::kUnitM2,
                                  frame::kTempModeF, frame::kTempModeC}) {
        FrameFields f = plainFrame();
        // Flags are cleared, so each frame carries only the one unit or mode bit.
        f.flags = {};
        f.set(unit);
        t.frame(f);
    }
}

void writeNonFinite(TraceFile& t) {
    t.comment("NaN, infinities and the largest float in every float of the frame, in the modes "
              "that format them differently: texts show the no-data form.");
    const float values[] = {
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max()};
    const frame::Bit modes[] = {frame::kMetresPerSecond, frame::kFeetPerMinute, frame::kUnitCfm,
                                frame::kAreaMode, frame::kTempModeF};
    // Five modes × four values gives twenty frames. All six listed floats take the same value,
    // while the two area fields keep plainFrame's values.
    for (const frame::Bit mode : modes) {
        for (const float v : values) {
            FrameFields f = plainFrame();
            f.flags = {};
            f.set(mode);
            f.airT = f.airV = f.irT = f.upperValue = f.upperCount = f.mainValue = v;
            t.frame(f);
        }
    }
    t.comment("A reading, then the largest float as velocity in ft/min: the extremes stay.");
    FrameFields ftmin = plainFrame();
    ftmin.set(frame::kMetresPerSecond, false);
    ftmin.set(frame::kFeetPerMinute);
    // The first frame is an ordinary ft/min reading; the second differs only in airV and airT,
    // which are set to the largest float.
    t.frame(ftmin);
    ftmin.airV = std::numeric_limits<float>::max();
    ftmin.airT = std::numeric_limits<float>::max();
    t.frame(ftmin);
}

} // namespace
} // namespace quelm::vmeter

int main(int argc, char* argv[]) {
    using namespace quelm::vmeter;
    // Exit code 2 means a wrong argument count, 1 a file that could not be written, and 0 success.
    if (argc != 2) {
        std::fprintf(stderr, "usage: golden_trace_maker FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::pair<const char*, void (*)(TraceFile&)> traces[] = {
        {"flag_bits.hex", writeFlagBits},   {"ladder_edges.hex", writeLadderEdges},
        {"key_walk.hex", writeKeyWalk},     {"unit_changes.hex", writeUnitChanges},
        {"non_finite.hex", writeNonFinite},
    };
    // Files are written in table order and each one is overwritten. The loop stops at the first
    // failure, so the files after it are left as they were.
    for (const auto& [name, write] : traces) {
        TraceFile file(folder / name);
        write(file);
        // Checked only once a trace is fully written, so this catches both a file that never
        // opened and a failed write.
        if (!file.ok()) {
            std::fprintf(stderr, "golden_trace_maker: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
