/*
 * Builds the document's state from the settings file and runs each registered view refresher on
 * request.
 */
#include "app/tav_doc.h"

namespace quelm {

// settings_ is declared before yScale_, so it already exists when readYScale reads it.
CTavDoc::CTavDoc(const std::filesystem::path& documentsFolder)
    : settings_(documentsFolder), yScale_(readYScale(settings_)) {
    alarmLimits_.load(readAlarmLimitTexts(settings_));
}

void CTavDoc::updateAllViews() const {
    for (const auto& refresh : views_) {
        refresh();
    }
}

} // namespace quelm
