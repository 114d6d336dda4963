#pragma once
// The framework-style profile of the program: the recent-file list, kept with
// QSettings under the organisation "Local AppWizard-Generated Applications".

#include "core/app/recent_file_list.h"

#include <QSettings>
#include <QString>

#include <string>

namespace quelm {

inline constexpr const char* kProfileOrganization = "Local AppWizard-Generated Applications";
inline constexpr const char* kProfileApplication = "Quelm";

// Entries "File1" to "File4" of the group "Recent File List".
RecentFileList loadRecentFiles(QSettings& settings);
void saveRecentFiles(QSettings& settings, const RecentFileList& list);

// An entry (or a text made of one) as text, and a file name's text as an entry, without
// losing a byte of a name that is not UTF-8 (core/common/file_name_text.h).
QString recentEntryText(const std::string& entry);
std::string recentEntry(const QString& text);

} // namespace quelm
