#include "qt/files/user_folders_qt.h"

#include "qt/common/filesystem_path_qt.h"

#include <QDir>
#include <QStandardPaths>

namespace quelm {

UserFolders userFolders() {
    UserFolders folders;
    folders.home = toFilesystemPath(QDir::homePath());
    folders.temp = toFilesystemPath(QDir::tempPath());
#ifdef _WIN32
    const auto local =
        toFilesystemPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    folders.dataHome = local;
    folders.stateHome = local;
#else
    // Read as they are: the rules for unset or relative values are the core's.
    folders.dataHome = toFilesystemPath(qEnvironmentVariable("XDG_DATA_HOME"));
    folders.stateHome = toFilesystemPath(qEnvironmentVariable("XDG_STATE_HOME"));
#endif
    return folders;
}

} // namespace quelm
