/*
 * Collects the port number, the six limit texts in LimitField order and the window's place when
 * given, then writes them all through one writeTexts call.
 */
#include "core/settings/close_settings.h"

#include <string>
#include <vector>

namespace quelm {

Status writeSettingsAtClose(const SettingsFile& settings, int portNumber,
                            const LimitTexts& limitTexts,
                            const std::optional<std::string>& windowPlace) {
    std::vector<SettingValue> values{{Setting::ComPort, std::to_string(portNumber)}};
    for (std::size_t i = 0; i < kLimitFieldCount; ++i) {
        values.push_back({settingOf(static_cast<LimitField>(i)), limitTexts[i]});
    }
    // An empty optional adds nothing, so the place already stored in the file stays as it is.
    if (windowPlace) {
        values.push_back({Setting::WindowPlace, *windowPlace});
    }
    return settings.writeTexts(values);
}

} // namespace quelm
