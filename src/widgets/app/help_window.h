#pragma once
// The user guide in a window of its own.

#include <QDialog>

class QTextBrowser;

namespace quelm {

// The guide beside the running program (the build tree and a Windows install);
// failing that, the installed share folder next to the program's bin folder.
QString defaultHelpFile();

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent);

    // Shows the guide, or where it was looked for when the file is missing.
    void showGuide(const QString& path);

    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

} // namespace quelm
