#pragma once
// A question with only Yes and No, for questions whose No throws something
// away. Qt takes Escape and the window's close button as No on such a box;
// here both do nothing, so only a deliberate No says no. A close the program
// itself asks for (QWidget::close(), as when it ends on a stop signal) still
// dismisses the box, as No.

#include <QMessageBox>

namespace quelm {

class CYesNoBox : public QMessageBox {
    Q_OBJECT
public:
    CYesNoBox(QWidget* parent, const QString& caption, const QString& question);

    // Asks modally; true on Yes.
    static bool ask(QWidget* parent, const QString& caption, const QString& question);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace quelm
