#pragma once
// The framework-style profile of the program: the recent-file list, kept with
// QSettings under the organisation "Local AppWizard-Generated Applications".

#include "core/app/recent_file_list.h"

#include <QSettings>

namespace quelm {

inline constexpr const char* kProfileOrganization = "Local AppWizard-Generated Applications";
inline constexpr const char* kProfileApplication = "Quelm";

// Entries "File1" to "File4" of the group "Recent File List".
RecentFileList loadRecentFiles(QSettings& settings);
void saveRecentFiles(QSettings& settings, const RecentFileList& list);

} // namespace quelm
