/*
 * Converts the live graph's Y-axis list positions to gain and offset values through two fixed
 * tables. Positions read from the settings file become a YScale in yScaleFromIndices, where a
 * position outside its table takes the default entry. applyYAxisSelection changes an existing
 * scale in place and keeps a field whose selection is outside its table. yScaleOfValues accepts a
 * raw pair only when both values appear in their tables.
 */
#include "core/realtime/y_scale.h"

#include <algorithm>
#include <span>

namespace quelm {

namespace {

// A negative index, including kNoSelection (-1), is rejected before the cast to size_t, so it
// cannot wrap to a huge position. Index 12 on the 12-entry gain table also gives nullopt.
std::optional<int> tableAt(std::span<const int> table, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
        return std::nullopt;
    }
    return table[static_cast<std::size_t>(index)];
}

} // namespace

std::optional<int> yGainAt(int index) {
    return tableAt(kYGainTable, index);
}

std::optional<int> yOffsetAt(int index) {
    return tableAt(kYOffsetTable, index);
}

YScale yScaleFromIndices(YAxisIndices indices) {
    // Example: gain position 12 and offset position 1 give YScale{10, 2}, because position 12
    // falls back to the default gain of 10.
    return YScale{yGainAt(indices.gain).value_or(kYGainTable[kDefaultYGainIndex]),
                  yOffsetAt(indices.offset).value_or(kYOffsetTable[kDefaultYOffsetIndex])};
}

std::optional<YScale> yScaleOfValues(int yGain, int yOffset) {
    // Each value is checked by a linear search of its table. For example, (10, 3) is rejected
    // because 3 is not an offset entry.
    if (std::ranges::find(kYGainTable, yGain) == kYGainTable.end() ||
        std::ranges::find(kYOffsetTable, yOffset) == kYOffsetTable.end()) {
        return std::nullopt;
    }
    return YScale{yGain, yOffset};
}

void applyYAxisSelection(YScale& scale, YAxisIndices selection) {
    // A selection outside its table keeps the scale's current value, not the default.
    scale.yGain = yGainAt(selection.gain).value_or(scale.yGain);
    scale.yOffset = yOffsetAt(selection.offset).value_or(scale.yOffset);
}

YAxisIndices readYAxisIndices(const SettingsFile& settings) {
    // The stored numbers pass through unchecked; yScaleFromIndices bounds them later.
    return YAxisIndices{settings.readInt(Setting::YGainIndex),
                        settings.readInt(Setting::YOffsetIndex)};
}

YScale readYScale(const SettingsFile& settings) {
    return yScaleFromIndices(readYAxisIndices(settings));
}

Status writeYAxisIndices(const SettingsFile& settings, YAxisIndices selection) {
    // The positions are written as decimal text, gain first; kNoSelection is written as "-1".
    const SettingValue values[] = {{Setting::YGainIndex, std::to_string(selection.gain)},
                                   {Setting::YOffsetIndex, std::to_string(selection.offset)}};
    return settings.writeTexts(values);
}

} // namespace quelm
