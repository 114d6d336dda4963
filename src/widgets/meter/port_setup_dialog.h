#pragma once
// "COM Port Setup": asks for a port number from 5 to 16. It only checks that
// the text is an unsigned integer; the range is the port command's business.

#include <QDialog>

#include <functional>

class QLineEdit;

namespace quelm {

class PortSetupDialog : public QDialog {
    Q_OBJECT
public:
    PortSetupDialog(unsigned initialValue, QWidget* parent);

    // The confirmed number; meaningful after the dialog was accepted.
    unsigned value() const { return value_; }

    QLineEdit* edit() const { return edit_; }

    // How a refused text is reported; a message box by default.
    void setErrorReporter(std::function<void(const QString&)> reporter) {
        reportError_ = std::move(reporter);
    }

    void accept() override;

private:
    QLineEdit* edit_;
    unsigned value_;
    std::function<void(const QString&)> reportError_;
};

} // namespace quelm
