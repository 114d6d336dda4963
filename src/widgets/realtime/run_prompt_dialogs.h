#pragma once
// The Run command's dialogs on screen: the save question and "Sample Rate Setup".

#include "core/realtime/recording_control.h"

#include <functional>

class QWidget;

namespace quelm {

class CRunPromptDialogs : public RunPrompts {
public:
    explicit CRunPromptDialogs(QWidget* parent) : parent_(parent) {}

    // The Save command that a Yes to the save question runs. Until one is set,
    // Yes saves nothing and the Run command goes on to the rate dialog.
    void setSaveCommand(std::function<void()> save) { save_ = std::move(save); }

    bool askSaveExistingData() override;
    void saveExistingData() override;
    std::optional<int> askSampleRateSeconds(int presetSeconds) override;

private:
    QWidget* parent_;
    std::function<void()> save_;
};

} // namespace quelm
