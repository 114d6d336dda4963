/*
 * Puts Save's prompts on screen with Qt: a Save As dialog limited to the data file filter, a
 * Yes/No replace question, a wait cursor, a failure warning and the save-before-closing question.
 * askReplaceFile is shared with the export prompts, so both ask about replacing in the same words.
 */
#include "widgets/files/save_prompt_dialogs.h"

#include "core/formats/data_file.h"
#include "core/formats/file_filter.h"
#include "core/saving/close_sequence.h"
#include "qt/common/filesystem_path_qt.h"
#include "widgets/common/yes_no_box.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace quelm {

namespace {

constexpr const char* kCaption = "Quelm";
constexpr const char* kSaveDialogTitle = "Save As";
constexpr const char* kReplaceQuestion = "%1 already exists.\nDo you want to replace it?";

} // namespace

std::optional<std::filesystem::path>
CSavePromptDialogs::choosePath(const std::filesystem::path& folder, const std::string& name) {
    QFileDialog dialog(parent_, QString::fromLatin1(kSaveDialogTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromStdString(dialogFilter(kDataFileFilter)));
    // The default suffix is added to a typed name without one, so the path handed back, and the
    // later replace question, carry the data file extension.
    dialog.setDefaultSuffix(QString::fromLatin1(kDataFileExtension));
    // Replacing is asked once the default extension is on the name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(toQString(folder));
    // The suggested name is read as local 8-bit text, as showFailure reads its message.
    dialog.selectFile(QString::fromLocal8Bit(name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return toFilesystemPath(dialog.selectedFiles().constFirst());
}

bool askReplaceFile(QWidget* parent, const std::filesystem::path& path) {
    // Native separators show the path as the platform writes it, such as backslashes on Windows.
    const QString question =
        QString::fromLatin1(kReplaceQuestion).arg(QDir::toNativeSeparators(toQString(path)));
    // No is the default button, so pressing Enter alone does not replace a file.
    return QMessageBox::warning(parent, QString::fromLatin1(kCaption), question,
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

bool CSavePromptDialogs::confirmReplace(const std::filesystem::path& path) {
    return askReplaceFile(parent_, path);
}

// Qt keeps override cursors on a stack, so each setWaiting(true) needs one setWaiting(false), or
// the wait cursor stays.
void CSavePromptDialogs::setWaiting(bool waiting) {
    if (waiting) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

bool askSaveBeforeClosing(QWidget* parent) {
    // A No here loses the recording, so Escape and the close button do not answer.
    return CYesNoBox::ask(parent, QString::fromLatin1(kCaption),
                          QString::fromLatin1(kSaveBeforeClosingQuestion));
}

void CSavePromptDialogs::showFailure(const std::string& message) {
    QMessageBox::warning(parent_, QString::fromLatin1(kCaption), QString::fromLocal8Bit(message));
}

} // namespace quelm
