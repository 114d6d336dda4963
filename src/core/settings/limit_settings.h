#pragma once
// The six alarm limits as the settings file keeps them: one text each, in
// the order of their sections.

#include "core/settings/settings_file.h"

#include <array>
#include <cstddef>
#include <string>

namespace quelm {

// In the order the settings file stores them.
enum class LimitField : std::size_t { AirTHigh, IrTHigh, AirVHigh, AirTLow, IrTLow, AirVLow };
inline constexpr std::size_t kLimitFieldCount = 6;
using LimitTexts = std::array<std::string, kLimitFieldCount>;

Setting settingOf(LimitField field);

// The six limit texts from the settings file, defaults where a key is absent.
LimitTexts readAlarmLimitTexts(const SettingsFile& settings);
// The default text of each limit.
LimitTexts defaultAlarmLimitTexts();

} // namespace quelm
