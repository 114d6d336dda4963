#include "core/app/tav_doc.h"

namespace quelm {

CTavDoc::CTavDoc(const std::filesystem::path& documentsFolder, const UserFolders& user)
    : settings_(documentsFolder), journal_(fallbackSavePlaces(settings_.folder(), user)),
      yScale_(readYScale(settings_)) {
    alarmLimits_.load(readAlarmLimitTexts(settings_));
}

Status CTavDoc::journalCommittedSamples() {
    return journal_.follow(store_, reading_.state().units, yScale_);
}

std::optional<Status> CTavDoc::restoreRecording(const Recording& recording,
                                                std::unique_ptr<JournalClaim> source) {
    if (!recording_.restore(recording)) {
        return std::nullopt;
    }
    reading_.restoreUnits(recording.units);
    // The live graph draws only the axes of its dialog's lists.
    if (const auto scale = yScaleOfValues(recording.yAxis.yGain, recording.yAxis.yOffset)) {
        yScale_ = *scale;
    }
    Status adopted =
        journal_.adoptRestored(store_, reading_.state().units, yScale_, std::move(source));
    updateAllViews();
    return adopted;
}

void CTavDoc::updateAllViews() const {
    for (const auto& refresh : views_) {
        refresh();
    }
}

} // namespace quelm
