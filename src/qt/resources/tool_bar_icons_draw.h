#pragma once
// The pictures of the tool bar's seven buttons, drawn in code.

#include "core/resources/command_ids.h"

#include <QIcon>
#include <QSize>

namespace quelm {

// The picture inside a 27 x 20 button.
inline constexpr QSize kToolBarIconSize(20, 16);

// An empty icon for commands that have no button.
QIcon toolBarIcon(CommandId id);

} // namespace quelm
