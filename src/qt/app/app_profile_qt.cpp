/*
 * Keeps the recent-file list in QSettings as numbered entries of one group, converting each entry
 * between the list's byte strings and QString through the lossless file-name text so no byte of a
 * name is lost.
 */
#include "qt/app/app_profile_qt.h"

#include "core/common/file_name_text.h"

namespace quelm {
namespace {

const QString kRecentGroup = QStringLiteral("Recent File List");

QString entryKey(std::size_t index) {
    // Keys count from one: index 0 is "File1".
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

QString recentEntryText(const std::string& entry) {
    const std::u16string text = decodeFileNameBytes(entry);
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

std::string recentEntry(const QString& text) {
    return encodeFileNameText(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                  static_cast<std::size_t>(text.size())));
}

RecentFileList loadRecentFiles(QSettings& settings) {
    RecentFileList list;
    std::vector<std::string> paths;
    settings.beginGroup(kRecentGroup);
    for (std::size_t i = 0; i < list.maxEntries(); ++i) {
        // A missing key reads as an empty text and so yields an empty entry, which is passed to
        // assign like the others.
        paths.push_back(recentEntry(settings.value(entryKey(i)).toString()));
    }
    settings.endGroup();
    list.assign(paths);
    return list;
}

void saveRecentFiles(QSettings& settings, const RecentFileList& list) {
    settings.beginGroup(kRecentGroup);
    for (std::size_t i = 0; i < list.maxEntries(); ++i) {
        if (i < list.entries().size()) {
            settings.setValue(entryKey(i), recentEntryText(list.entries()[i]));
        } else {
            // Slots past the list's end are removed, so a shorter list leaves no entry from an
            // earlier save behind.
            settings.remove(entryKey(i));
        }
    }
    settings.endGroup();
}

} // namespace quelm
