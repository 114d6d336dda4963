/*
 * Prompts used before a live run: whether to keep the existing graph data, saving it through an
 * optional callback, and the sample rate in seconds.
 */
#include "realtime/run_prompt_dialogs.h"

#include "realtime/sample_rate_dialog.h"

#include <QMessageBox>

namespace quelm {

namespace {
constexpr const char* kCaption = "Quelm";
constexpr const char* kSaveQuestion =
    "Do you want to save the existing graph data before continuing?";
} // namespace

bool CRunPromptDialogs::askSaveExistingData() {
    return QMessageBox::question(parent_, kCaption, kSaveQuestion,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CRunPromptDialogs::saveExistingData() {
    // With no callback set, saving does nothing.
    if (save_) {
        save_();
    }
}

std::optional<int> CRunPromptDialogs::askSampleRateSeconds(int presetSeconds) {
    CSampleRateDialog dialog(presetSeconds, parent_);
    // A cancelled dialog gives no rate; the caller sees nullopt.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.seconds();
}

} // namespace quelm
