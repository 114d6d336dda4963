#pragma once
// The six alarm indicators of the alarm panel: where they are, and the colour
// each shows as paints and its own blink timer's ticks go by.

#include "core/alarms/alarm_rules.h"
#include "core/common/rgb.h"

#include <array>
#include <cstddef>

namespace quelm {

inline constexpr Rgb kIndicatorOffColour{181, 181, 181};
inline constexpr Rgb kIndicatorRedColour{255, 0, 0};

// Indicators in the order of their blink timers 1 to 6.
enum class Indicator : std::size_t { AirTHigh, AirTLow, IrTHigh, IrTLow, AirVHigh, AirVLow };
inline constexpr std::size_t kIndicatorCount = 6;

struct PixelPoint {
    int x;
    int y;
};

// Top-left corners in the panel's client area, and the side of each square.
inline constexpr std::array<PixelPoint, kIndicatorCount> kIndicatorPositions = {{
    {378, 6},
    {485, 6},
    {378, 38},
    {485, 38},
    {378, 70},
    {485, 70},
}};
inline constexpr int kIndicatorSize = 15;
inline constexpr int kBlinkPeriodMs = 100;

bool alarmFlagOf(const AlarmFlags& flags, Indicator indicator);

class AlarmIndicators {
public:
    // A paint of the panel: an indicator whose flag is off turns grey and its
    // timer stops; one whose flag is on gets its timer running.
    void paint(const AlarmFlags& flags);
    // A tick of the indicator's timer: red when its phase is on, else the panel
    // background (the dark half of the blink); the phase flips.
    void tick(Indicator indicator);

    Rgb colour(Indicator indicator) const { return colours_[index(indicator)]; }
    bool timerRunning(Indicator indicator) const { return timers_[index(indicator)]; }

private:
    static std::size_t index(Indicator indicator) { return static_cast<std::size_t>(indicator); }

    std::array<Rgb, kIndicatorCount> colours_ = {kPanelBackground, kPanelBackground,
                                                 kPanelBackground, kPanelBackground,
                                                 kPanelBackground, kPanelBackground};
    // The blink phase starts on and is never reset.
    std::array<bool, kIndicatorCount> phaseOn_ = {true, true, true, true, true, true};
    std::array<bool, kIndicatorCount> timers_{};
};

} // namespace quelm
