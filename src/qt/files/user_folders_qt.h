#pragma once
// The user's folders as this system names them, for the places a recording
// falls back to (files/fallback_save_places.h).

#include "core/saving/fallback_save_places.h"

namespace quelm {

// Linux and the like: HOME, XDG_DATA_HOME, XDG_STATE_HOME and the temporary
// folder (TMPDIR, else /tmp). Windows: the profile folder, the local
// application data folder for both state and data, and the temporary folder.
UserFolders userFolders();

} // namespace quelm
