/*
 * Maps each LimitField to its Setting through one table indexed by the enum's value. It fills the
 * six limit texts from that table, either from the settings file or from each setting's default.
 */
#include "core/settings/limit_settings.h"

namespace quelm {

namespace {

// The order must follow LimitField's enumerators.
constexpr std::array<Setting, kLimitFieldCount> kSettings = {
    Setting::AirTHigh, Setting::IrTHigh, Setting::AirVHigh,
    Setting::AirTLow,  Setting::IrTLow,  Setting::AirVLow,
};

} // namespace

Setting settingOf(LimitField field) {
    return kSettings[static_cast<std::size_t>(field)];
}

LimitTexts readAlarmLimitTexts(const SettingsFile& settings) {
    LimitTexts texts;
    for (std::size_t i = 0; i < kLimitFieldCount; ++i) {
        texts[i] = settings.readText(kSettings[i]);
    }
    return texts;
}

LimitTexts defaultAlarmLimitTexts() {
    LimitTexts texts;
    for (std::size_t i = 0; i < kLimitFieldCount; ++i) {
        texts[i] = settingDefinition(kSettings[i]).fallback;
    }
    return texts;
}

} // namespace quelm
