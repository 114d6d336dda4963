/*
 * Finds the user guide and shows it in a non-modal dialog that holds only a text browser, with no
 * margins. defaultHelpFile first tries the path helpFilePath derives from the running program's
 * own file, then a share folder one level above the program's folder. showGuide loads whatever
 * path it is given into the browser, or a one-line message naming that path.
 */
#include "widgets/app/help_window.h"

#include "core/app/help_file_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace quelm {
namespace {

const QString kInstalledGuideFolder = QStringLiteral("../share/quelm");
const QSize kWindowSize(760, 640);

} // namespace

QString defaultHelpFile() {
    const QString beside =
        QString::fromStdString(helpFilePath(QCoreApplication::applicationFilePath().toStdString()));
    if (QFileInfo::exists(beside)) {
        return beside;
    }
    const QString installed =
        QDir(QCoreApplication::applicationDirPath())
            .filePath(kInstalledGuideFolder + QLatin1Char('/') +
                      QString::fromLatin1(kHelpFileName.data(), kHelpFileName.size()));
    // When neither file exists the first path is returned, so showGuide's message names the place
    // looked at first.
    return QFileInfo::exists(installed) ? QDir::cleanPath(installed) : beside;
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser) {
    setWindowTitle(QStringLiteral("Quelm Help"));
    setModal(false);
    // A link that leaves the guide opens in the system's browser instead of replacing the guide.
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(kWindowSize);
}

void HelpWindow::showGuide(const QString& path) {
    if (QFileInfo::exists(path)) {
        browser_->setSource(QUrl::fromLocalFile(path));
    } else {
        browser_->setPlainText(QStringLiteral("The user guide was not found at %1.").arg(path));
    }
    // Raising and activating as well as showing brings forward a window that is already open
    // behind the main window.
    show();
    raise();
    activateWindow();
}

} // namespace quelm
