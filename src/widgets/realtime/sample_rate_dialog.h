#pragma once
// The "Sample Rate Setup" dialog of the Run command: a whole number of seconds.

#include <QDialog>

class QLineEdit;

namespace quelm {

class CSampleRateDialog : public QDialog {
    Q_OBJECT
public:
    CSampleRateDialog(int presetSeconds, QWidget* parent = nullptr);

    // The number entered, valid once the dialog ended with OK.
    int seconds() const { return seconds_; }

    QLineEdit* rateEdit() const { return rateEdit_; }

    // OK: a text that is not a whole number is refused and the dialog stays open.
    void accept() override;

private:
    QLineEdit* rateEdit_;
    int seconds_;
};

} // namespace quelm
