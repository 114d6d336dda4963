#pragma once
// Panel sizes are given in dialog units; on screen one unit is two pixels on both axes.

namespace quelm {

inline constexpr int kPixelsPerDialogUnit = 2;

constexpr int dialogUnitsToPixels(int units) {
    return units * kPixelsPerDialogUnit;
}

} // namespace quelm
