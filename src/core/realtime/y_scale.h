#pragma once
// The Y axis of the live graph: value per division and the bottom grid line in
// divisions. The settings file and the dialog's lists hold list positions; the
// graph holds the values.

#include "core/settings/settings_file.h"

#include <array>
#include <optional>

namespace quelm {

// Values per division, by list position.
inline constexpr std::array<int, 12> kYGainTable = {1,   2,   5,   10,   20,    50,
                                                    100, 200, 500, 1000, 10000, 100000};
// Bottom grid line in divisions, by list position.
inline constexpr std::array<int, 5> kYOffsetTable = {0, 2, 5, -2, -5};

inline constexpr int kDefaultYGainIndex = 3;   // 10 per division
inline constexpr int kDefaultYOffsetIndex = 0; // bottom line at 0
// A list with nothing selected.
inline constexpr int kNoSelection = -1;

std::optional<int> yGainAt(int index);
std::optional<int> yOffsetAt(int index);

struct YScale {
    int yGain = kYGainTable[kDefaultYGainIndex];
    int yOffset = kYOffsetTable[kDefaultYOffsetIndex];

    bool operator==(const YScale&) const = default;
};

// List positions of the gain and the offset; kNoSelection or any stored number.
struct YAxisIndices {
    int gain = kNoSelection;
    int offset = kNoSelection;

    bool operator==(const YAxisIndices&) const = default;
};

// The scale at start: a position outside its table takes the default position.
YScale yScaleFromIndices(YAxisIndices indices);

// The scale of these values when each is one of its table's; nothing otherwise (a
// recording from elsewhere, or damaged), as the live graph draws no other.
std::optional<YScale> yScaleOfValues(int yGain, int yOffset);

// The dialog's OK: each selection inside its table sets its value; others leave it.
void applyYAxisSelection(YScale& scale, YAxisIndices selection);

// "GAIN num" and "OFFSET num" as stored (defaults 3 and 0 when absent).
YAxisIndices readYAxisIndices(const SettingsFile& settings);
YScale readYScale(const SettingsFile& settings);
// Writes "GAIN num", then "OFFSET num", each as "%d" of the list position.
Status writeYAxisIndices(const SettingsFile& settings, YAxisIndices selection);

} // namespace quelm
