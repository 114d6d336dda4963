#include "core/meter/area_digit_blink.h"

namespace quelm {
namespace {

constexpr int kCellTop = 200;
constexpr int kCellHeight = 75;
constexpr int kIntegerDigitPitch = 17;
constexpr int kIntegerDigitLeft = 52;
constexpr int kIntegerDigitWidth = 18;
constexpr int kFractionDigitPitch = 16;
constexpr int kFractionDigitOffset = 4;
constexpr int kFractionDigitWidth = 20;
constexpr std::string_view kAreaMode = "AREA";

} // namespace

DisplayCell areaDigitCell(std::string_view mainValueText, int areaDigit) {
    const auto point = mainValueText.find('.');
    const int pointIndex = point == std::string_view::npos ? -1 : static_cast<int>(point);
    if (areaDigit < pointIndex) {
        return {kIntegerDigitPitch * areaDigit + kIntegerDigitLeft, kCellTop, kIntegerDigitWidth,
                kCellHeight};
    }
    return {kFractionDigitPitch * (areaDigit + kFractionDigitOffset), kCellTop, kFractionDigitWidth,
            kCellHeight};
}

bool areaBlinkRuns(bool meterOffline, std::string_view modeText) {
    return !meterOffline && modeText == kAreaMode;
}

void AreaDigitBlink::tick() {
    // On a "show" tick the cell is blanked and the display repainted at once, so
    // the digit stays visible; on the other tick the blanked cell stays.
    hidden_ = !toggle_;
    toggle_ = !toggle_;
}

} // namespace quelm
