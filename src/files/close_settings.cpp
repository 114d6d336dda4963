/*
 * Writes the closing settings: first the port number, then each limit field's text under the
 * setting that field maps to.
 */
#include "files/close_settings.h"

namespace quelm {

void writeSettingsAtClose(const SettingsFile& settings, int portNumber,
                          const LimitTexts& limitTexts) {
    settings.writeInt(Setting::ComPort, portNumber);
    for (std::size_t i = 0; i < kLimitFieldCount; ++i) {
        // Index i is used both as the limit field and as the position in limitTexts, so the two
        // must list the fields in the same order.
        settings.writeText(settingOf(static_cast<LimitField>(i)), limitTexts[i]);
    }
}

} // namespace quelm
