/*
 * Builds a fixed-size dialog with a labelled port-number edit and an OK button. accept() parses
 * the text, then either keeps the number and closes the dialog or reports the refusal and leaves
 * the dialog open for another try.
 */
#include "widgets/meter/port_setup_dialog.h"

#include "core/common/text_numbers.h"
#include "qt/common/font_row_draw.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace quelm {
namespace {

constexpr FontRow kLabelFont{"Arial", -15, 0, 500};
const QString kNotAnInteger = QStringLiteral("Please enter a positive integer.");

} // namespace

PortSetupDialog::PortSetupDialog(unsigned initialValue, QWidget* parent)
    : QDialog(parent), value_(initialValue) {
    setWindowTitle(QStringLiteral("COM Port Setup"));
    const QFont font = fontFromRow(kLabelFont);

    auto* label = new QLabel(QStringLiteral("COM  No."));
    label->setFont(font);
    edit_ = new QLineEdit(QString::number(initialValue));
    edit_->setObjectName(QStringLiteral("portNumberEdit"));
    edit_->setMaximumWidth(80);
    label->setBuddy(edit_);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setFont(font);
    // Enter in the edit presses OK, so it also goes through accept() and its check.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &PortSetupDialog::accept);

    auto* group = new QGroupBox(QStringLiteral("Input integer number 5 to 16"));
    auto* row = new QHBoxLayout(group);
    row->addWidget(label);
    row->addWidget(edit_);
    row->addSpacing(16);
    row->addWidget(ok);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(group);
    // The size is taken after the layout is complete and then fixed, so the window cannot be
    // resized.
    setFixedSize(sizeHint());

    // This is the default reporter, which setErrorReporter replaces.
    reportError_ = [this](const QString& message) {
        QMessageBox::warning(this, QStringLiteral("Quelm"), message);
    };
}

void PortSetupDialog::accept() {
    // No range check is made here, so a number outside 5 to 16 is kept as it is.
    const auto number = parseUnsignedInteger(edit_->text().toStdString());
    // On refusal, value_ keeps its earlier value and the text is selected, so typing replaces it.
    if (!number) {
        reportError_(kNotAnInteger);
        edit_->setFocus();
        edit_->selectAll();
        return;
    }
    // value_ is set before the base accept, so value() is already right when exec() returns
    // Accepted.
    value_ = *number;
    QDialog::accept();
}

} // namespace quelm
