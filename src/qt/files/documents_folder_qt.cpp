#include "qt/files/documents_folder_qt.h"

#include "qt/common/filesystem_path_qt.h"

#include <QDir>
#include <QStandardPaths>

namespace quelm {

std::filesystem::path documentsFolder() {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) {
        docs = QDir::homePath();
    }
    // Windows always has a documents folder; a fresh Linux account may not.
    // Without it the settings folder could never be made and nothing would be kept.
    QDir().mkpath(docs);
    return toFilesystemPath(docs);
}

} // namespace quelm
