/*
 * Puts File > Export's prompts on screen. A Save dialog lists one filter per table format, CSV
 * first; the replace question is the one Save uses, and failures show in a warning box.
 * chooseTarget returns the chosen path with the format whose filter was selected, or nothing when
 * the dialog is cancelled.
 */
#include "widgets/files/export_prompt_dialogs.h"

#include "core/formats/file_filter.h"
#include "qt/common/filesystem_path_qt.h"
#include "widgets/files/save_prompt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace quelm {

namespace {

constexpr const char* kCaption = "Quelm";
// In the dialog's order: CSV first, the format a spreadsheet opens.
constexpr TableExportFormat kFormats[] = {TableExportFormat::Csv, TableExportFormat::Json};

QString filterOf(TableExportFormat format) {
    return QString::fromStdString(dialogFilter(tableExportFilter(format)));
}

} // namespace

std::optional<ExportChoice> CExportPromptDialogs::chooseTarget(const std::filesystem::path& folder,
                                                               const std::filesystem::path& name) {
    QFileDialog dialog(parent_, QString::fromLatin1(kDialogTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const TableExportFormat format : kFormats) {
        filters << filterOf(format);
    }
    dialog.setNameFilters(filters);
    // Replacing is asked once the format's extension is on the name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(toQString(folder));
    dialog.selectFile(toQString(name));
    // A cancelled dialog and an accepted one with no selected file both mean no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    ExportChoice choice;
    // Only the first selected file is taken.
    choice.path = toFilesystemPath(dialog.selectedFiles().constFirst());
    // The format is found by comparing the selected filter's text with each format's filter. If
    // none matches, choice.format keeps whatever ExportChoice starts it with.
    for (const TableExportFormat format : kFormats) {
        if (dialog.selectedNameFilter() == filterOf(format)) {
            choice.format = format;
        }
    }
    return choice;
}

bool CExportPromptDialogs::confirmReplace(const std::filesystem::path& path) {
    return askReplaceFile(parent_, path);
}

void CExportPromptDialogs::showFailure(const std::string& message) {
    QMessageBox::warning(parent_, QString::fromLatin1(kCaption), QString::fromStdString(message));
}

} // namespace quelm
