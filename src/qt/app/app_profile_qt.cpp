#include "qt/app/app_profile_qt.h"

namespace quelm {
namespace {

const QString kRecentGroup = QStringLiteral("Recent File List");

QString entryKey(std::size_t index) {
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

RecentFileList loadRecentFiles(QSettings& settings) {
    RecentFileList list;
    std::vector<std::string> paths;
    settings.beginGroup(kRecentGroup);
    for (std::size_t i = 0; i < list.maxEntries(); ++i) {
        paths.push_back(settings.value(entryKey(i)).toString().toStdString());
    }
    settings.endGroup();
    list.assign(paths);
    return list;
}

void saveRecentFiles(QSettings& settings, const RecentFileList& list) {
    settings.beginGroup(kRecentGroup);
    for (std::size_t i = 0; i < list.maxEntries(); ++i) {
        if (i < list.entries().size()) {
            settings.setValue(entryKey(i), QString::fromStdString(list.entries()[i]));
        } else {
            settings.remove(entryKey(i));
        }
    }
    settings.endGroup();
}

} // namespace quelm
