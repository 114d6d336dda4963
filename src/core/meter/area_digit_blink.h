#pragma once
// The blinking digit of the meter's display while the user sets the duct area:
// which cell of the main value it occupies, and whether it is hidden now.

#include <string_view>

namespace quelm {

struct DisplayCell {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const DisplayCell&) const = default;
};

// The cell of digit `areaDigit` of the main value text. Digits before the
// decimal point sit 17 pixels apart from x = 52; the others at 16 x (digit + 4).
DisplayCell areaDigitCell(std::string_view mainValueText, int areaDigit);

// The blink runs only while the meter is online and shows the area being set.
bool areaBlinkRuns(bool meterOffline, std::string_view modeText);

// Hidden and shown on alternate ticks; every full repaint shows the digit again.
class AreaDigitBlink {
public:
    static constexpr int kPeriodMs = 200;

    void tick();
    void repainted() { hidden_ = false; }
    bool digitHidden() const { return hidden_; }

private:
    bool toggle_ = true;
    bool hidden_ = false;
};

} // namespace quelm
