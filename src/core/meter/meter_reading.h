#pragma once
// What one decoded frame yields, and the decoder state that lives across frames.

#include "core/common/channels.h"
#include "core/common/display_units.h"

#include <array>
#include <cstdint>
#include <string>

namespace quelm {

// The sixteen texts of the meter's display, as the meter panel draws them.
struct DisplayTexts {
    std::string upperValue;
    std::string upperCount;
    std::string mainValue;
    std::string tempLabel;
    std::string mainUnit;
    std::string upperHold;
    std::string lowerHold;
    std::string upperMaxMin;
    std::string lowerMaxMin;
    std::string ir;
    std::string average;
    std::string mode;
    std::string range;
    std::string link;
    std::string upperRec;
    std::string lowerRec;

    bool operator==(const DisplayTexts&) const = default;
};

// Highest and lowest AirT, IRT and AirV seen since the program started.
struct RunningExtremes {
    static constexpr float kMaxUnseen = -300.0f;
    static constexpr float kMinUnseen = 6000.0f;

    float airTMax = kMaxUnseen;
    float airTMin = kMinUnseen;
    float irTMax = kMaxUnseen;
    float irTMin = kMinUnseen;
    float airVMax = kMaxUnseen;
    float airVMin = kMinUnseen;
};

// Texts of the six extremes; empty until that extreme has been seen.
struct ExtremeTexts {
    std::string airTMax;
    std::string airTMin;
    std::string irTMax;
    std::string irTMin;
    std::string airVMax;
    std::string airVMin;

    bool operator==(const ExtremeTexts&) const = default;
};

// State the decoder carries from one frame to the next.
struct DecoderState {
    static constexpr std::uint8_t kSettledCount = 2;

    DisplayUnitState units;
    std::uint8_t irSettlingCount = kSettledCount;
    RunningExtremes extremes;
    std::string mainUnitText; // kept until a frame sets it
};

struct MeterReading {
    std::array<std::uint8_t, 5> flags{}; // flag bytes 5 to 9 as received
    ChannelValues channels{};            // validated AirT, IRT, AirV, CFM, CMM
    float upperValue = 0.0f;
    float upperCount = 0.0f;
    float mainValue = 0.0f;
    float areaFt2 = 0.0f;
    float areaM2 = 0.0f;
    std::uint8_t areaDigit = 0; // meaningful in area mode only
    bool areaMode = false;
    bool backlight = false;
    std::string batteryText; // "Low" or "Normal"
    DisplayUnitState units;  // after this frame
    DisplayTexts texts;
};

} // namespace quelm
