#pragma once
// What the settings file gets at every close of the main window, before the save
// question and whatever its answer.

#include "core/settings/limit_settings.h"

#include <optional>
#include <string>

namespace quelm {

// Writes "COM num" as "%d", then the six limit texts as shown, in the order
// Hi1, Hi2, Hi3, Low1, Low2, Low3, then the window's place when there is one to keep,
// in one replacement of the file.
Status writeSettingsAtClose(const SettingsFile& settings, int portNumber,
                            const LimitTexts& limitTexts,
                            const std::optional<std::string>& windowPlace = std::nullopt);

} // namespace quelm
