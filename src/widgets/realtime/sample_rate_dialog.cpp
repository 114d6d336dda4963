/*
 * Shows a fixed-size dialog laid out in dialog units, with one edit preset to the given seconds
 * and an OK button. The dialog stays open until the entry parses as an integer. seconds_ holds the
 * preset until an accepted OK replaces it.
 */
#include "widgets/realtime/sample_rate_dialog.h"

#include "core/common/text_numbers.h"
#include "qt/common/font_row_draw.h"
#include "widgets/common/panel_style_qt.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace quelm {

namespace {

constexpr const char* kTitle = "Sample Rate Setup";
constexpr const char* kNotAnInteger = "Please enter an integer.";
constexpr const char* kCaption = "Quelm";
constexpr FontRow kControlFont{"Arial", -15, 0, 500};

// Template in dialog units.
constexpr int kWidthUnits = 150;
constexpr int kHeightUnits = 50;

} // namespace

// seconds_ starts as the preset, but only an accepted dialog gives a parsed entry.
CSampleRateDialog::CSampleRateDialog(int presetSeconds, QWidget* parent)
    : QDialog(parent), seconds_(presetSeconds) {
    setWindowTitle(kTitle);
    setFixedSize(dialogUnitsToPixels(kWidthUnits), dialogUnitsToPixels(kHeightUnits));

    auto* group = new QGroupBox(kTitle, this);
    group->setGeometry(dialogUnitRect(5, 3, 140, 42));

    const QFont controlFont = fontFromRow(kControlFont);
    auto* rateLabel = new QLabel("Sample Rate", this);
    rateLabel->setGeometry(dialogUnitRect(14, 20, 46, 10));
    rateLabel->setFont(controlFont);

    rateEdit_ = new QLineEdit(QString::number(presetSeconds), this);
    rateEdit_->setObjectName("sampleRateEdit");
    rateEdit_->setGeometry(dialogUnitRect(62, 18, 30, 13));

    auto* secLabel = new QLabel("Sec", this);
    secLabel->setGeometry(dialogUnitRect(95, 20, 16, 10));
    secLabel->setFont(controlFont);

    auto* ok = new QPushButton("OK", this);
    ok->setGeometry(dialogUnitRect(112, 17, 26, 15));
    ok->setFont(controlFont);
    // As the default button, OK is pressed by Enter in the edit, which routes through accept()
    // below.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CSampleRateDialog::accept);

    // Selecting the preset lets the first keystroke replace it.
    rateEdit_->setFocus();
    rateEdit_->selectAll();
}

// A failed parse shows a warning, puts the focus back on the selected entry, and leaves the dialog
// open without setting seconds_.
void CSampleRateDialog::accept() {
    const auto entered = parseIntegerEntry(rateEdit_->text().toStdString());
    if (!entered) {
        QMessageBox::warning(this, kCaption, kNotAnInteger);
        rateEdit_->setFocus();
        rateEdit_->selectAll();
        return;
    }
    seconds_ = *entered;
    QDialog::accept();
}

} // namespace quelm
