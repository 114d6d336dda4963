/*
 * Builds the parts in member order, settings first, because the journal's fallback places and the
 * live Y scale are read from them. A restored recording fills the live store before the journal
 * adopts it and the views refresh.
 */
#include "core/app/tav_doc.h"

namespace quelm {

CTavDoc::CTavDoc(const std::filesystem::path& documentsFolder, const UserFolders& user)
    : settings_(documentsFolder), journal_(fallbackSavePlaces(settings_.folder(), user)),
      live_([this] { return alarmLimits_.limits(); }, &journal_, readYScale(settings_)) {
    alarmLimits_.load(readAlarmLimitTexts(settings_));
}

std::optional<Status> CTavDoc::restoreRecording(const Recording& recording,
                                                std::unique_ptr<JournalClaim> source) {
    if (!live_.restore(recording)) {
        return std::nullopt;
    }
    Status adopted = journal_.adoptRestored(live_.store(), live_.recordingUnits(), live_.yScale(),
                                            std::move(source));
    updateAllViews();
    return adopted;
}

void CTavDoc::updateAllViews() const {
    for (const auto& refresh : views_) {
        refresh();
    }
}

} // namespace quelm
