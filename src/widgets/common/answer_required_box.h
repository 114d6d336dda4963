#pragma once
// A message box that only its buttons answer. Qt takes Escape and the window's close
// button as the box's escape button (No, on a Yes/No box); here both do nothing, so a
// choice that may throw something away is always a deliberate click. A close the
// program itself asks for (QWidget::close(), as when it ends on a stop signal) still
// ends the box, with no button clicked.

#include <QMessageBox>

namespace quelm {

class CAnswerRequiredBox : public QMessageBox {
    Q_OBJECT
public:
    CAnswerRequiredBox(QWidget* parent, const QString& caption, const QString& question,
                       QMessageBox::StandardButtons buttons = QMessageBox::NoButton);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace quelm
