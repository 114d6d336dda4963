/*
 * Gives the writable documents location from Qt, or the home folder when Qt reports none.
 */
#include "files/documents_folder_qt.h"

#include <QDir>
#include <QStandardPaths>

namespace quelm {

std::filesystem::path documentsFolder() {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) {
        docs = QDir::homePath();
    }
    return std::filesystem::path(docs.toStdString());
}

} // namespace quelm
