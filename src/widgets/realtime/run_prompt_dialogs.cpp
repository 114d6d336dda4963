#include "widgets/realtime/run_prompt_dialogs.h"

#include "widgets/common/yes_no_box.h"
#include "widgets/realtime/sample_rate_dialog.h"

namespace quelm {

namespace {
constexpr const char* kCaption = "Quelm";
constexpr const char* kSaveQuestion =
    "Do you want to save the existing graph data before continuing?";
} // namespace

bool CRunPromptDialogs::askSaveExistingData() {
    // A No lets the next recording overwrite this one, so Escape and the close
    // button do not answer.
    return CYesNoBox::ask(parent_, QString::fromLatin1(kCaption),
                          QString::fromLatin1(kSaveQuestion));
}

void CRunPromptDialogs::saveExistingData() {
    if (save_) {
        save_();
    }
}

std::optional<int> CRunPromptDialogs::askSampleRateSeconds(int presetSeconds) {
    CSampleRateDialog dialog(presetSeconds, parent_);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.seconds();
}

} // namespace quelm
