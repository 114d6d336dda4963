#pragma once
// Save's questions on screen: the file dialog, the replace question, the wait
// cursor and the message when saving failed.

#include "core/saving/save_command.h"

class QWidget;

namespace quelm {

class CSavePromptDialogs : public SavePrompts {
public:
    explicit CSavePromptDialogs(QWidget* parent) : parent_(parent) {}

    std::optional<std::filesystem::path> choosePath(const std::filesystem::path& folder,
                                                    const std::string& name) override;
    bool confirmReplace(const std::filesystem::path& path) override;
    void setWaiting(bool waiting) override;
    void showFailure(const std::string& message) override;

private:
    QWidget* parent_;
};

// "FILE already exists. Do you want to replace it?" with Yes and No; true on Yes.
bool askReplaceFile(QWidget* parent, const std::filesystem::path& path);

// "Do you want to save the data before closing?" with Yes and No; true on Yes.
// Escape and the close button do not answer it.
bool askSaveBeforeClosing(QWidget* parent);

} // namespace quelm
