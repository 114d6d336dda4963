/*
 * Saves one finished file: first by replacing the meant file when that is allowed, otherwise in
 * the first place that takes one of the candidate names. Reasons from both steps are merged into
 * one passedOver list.
 */
#include "core/saving/recording_file_save.h"

#include "core/saving/save_command.h"

namespace quelm {

SavedRecordingFile saveRecordingFile(const RecordingFileSave& save, const Recording& recording) {
    SavedRecordingFile saved;
    std::vector<std::filesystem::path> places = save.places;
    std::vector<std::string> passedOver;
    if (save.mayReplace) {
        // A failed replace does not end the save: its reason starts passedOver, and the save goes
        // on in the other places.
        if (const Status replaced = writeRecordingFiles(save.meant, recording); replaced) {
            saved.report.savedAs = save.meant;
            return saved;
        } else {
            passedOver.push_back(replaced.reason());
        }
        // Its folder was tried with the name asked for; the fallbacks take copies of it.
        if (!places.empty()) {
            places.erase(places.begin());
        }
    }
    saved.status = saveInFirstFreePlace(places, save.names, recording, saved.report);
    // The replace's reason stays ahead of saveInFirstFreePlace's reasons, so passedOver follows
    // the order in which places were tried.
    passedOver.insert(passedOver.end(), saved.report.passedOver.begin(),
                      saved.report.passedOver.end());
    saved.report.passedOver = std::move(passedOver);
    return saved;
}

} // namespace quelm
