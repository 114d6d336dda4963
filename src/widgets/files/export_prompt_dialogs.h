#pragma once
// File > Export's questions on screen: the file dialog with a filter per format, the
// replace question and the message when the export was refused or failed.

#include "core/saving/table_export_command.h"

class QWidget;

namespace quelm {

class CExportPromptDialogs : public ExportPrompts {
public:
    static constexpr const char* kDialogTitle = "Export";

    explicit CExportPromptDialogs(QWidget* parent) : parent_(parent) {}

    std::optional<ExportChoice> chooseTarget(const std::filesystem::path& folder,
                                             const std::filesystem::path& name) override;
    bool confirmReplace(const std::filesystem::path& path) override;
    void showFailure(const std::string& message) override;

private:
    QWidget* parent_;
};

} // namespace quelm
