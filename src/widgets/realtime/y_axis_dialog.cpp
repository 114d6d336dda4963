/*
 * Builds the fixed-size Y offset and gain dialog from two combo boxes filled from kYOffsetTable
 * and kYGainTable, with every control placed in dialog units. The constructor preselects positions
 * and leaves Fit disabled. offerFit stores an optional fit and enables Fit only when one exists.
 * selectFit copies the stored positions into both lists, and selection reads the current positions
 * back for the opener.
 */
#include "widgets/realtime/y_axis_dialog.h"

#include "qt/common/font_row_draw.h"
#include "widgets/common/panel_style_qt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <span>

namespace quelm {

namespace {

constexpr const char* kTitle = "Y OFFSET And Y GAINS Setup";
// The trailing blank belongs to the title.
constexpr const char* kGroupTitle = "Y OFFSET And Y GAINS ";
constexpr FontRow kControlFont{"Arial", -13, 0, 500};
constexpr const char* kFitTip = "Select the smallest Y axis that shows the curves on screen whole";

// Template in dialog units.
constexpr int kWidthUnits = 140;
constexpr int kHeightUnits = 54;

// Each table value becomes an item's text. The preselected position is used only when it names an
// existing item; anything else selects kNoSelection. For example, a 5-entry table with preselected
// 5 starts with nothing selected.
QComboBox* makeList(std::span<const int> values, int preselected, QWidget* parent) {
    auto* list = new QComboBox(parent);
    for (int value : values) {
        list->addItem(QString::number(value));
    }
    const bool inList = preselected >= 0 && preselected < list->count();
    list->setCurrentIndex(inList ? preselected : kNoSelection);
    return list;
}

} // namespace

CYAxisDialog::CYAxisDialog(YAxisIndices preselected, QWidget* parent) : QDialog(parent) {
    setWindowTitle(kTitle);
    // The template size is converted to pixels and fixed, so the window cannot be resized.
    setFixedSize(dialogUnitsToPixels(kWidthUnits), dialogUnitsToPixels(kHeightUnits));

    auto* group = new QGroupBox(kGroupTitle, this);
    group->setGeometry(dialogUnitRect(4, 2, 132, 50));

    const QFont controlFont = fontFromRow(kControlFont);
    auto* offsetLabel = new QLabel("Y OFFSET(DIV)", this);
    offsetLabel->setGeometry(dialogUnitRect(10, 12, 54, 9));
    offsetLabel->setFont(controlFont);
    offsetList_ = makeList(kYOffsetTable, preselected.offset, this);
    offsetList_->setObjectName("offsetList");
    offsetList_->setGeometry(dialogUnitRect(10, 23, 44, 12));

    auto* gainLabel = new QLabel("Y GAINS/DIV", this);
    gainLabel->setGeometry(dialogUnitRect(66, 12, 54, 9));
    gainLabel->setFont(controlFont);
    gainList_ = makeList(kYGainTable, preselected.gain, this);
    gainList_->setObjectName("gainList");
    gainList_->setGeometry(dialogUnitRect(66, 23, 44, 12));

    auto* ok = new QPushButton("OK", this);
    ok->setGeometry(dialogUnitRect(104, 36, 28, 13));
    ok->setFont(controlFont);
    // As the default button, OK takes Enter. Accepting only closes the dialog; the opener then
    // reads selection().
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Made after OK, which stays the dialog's first button.
    fitButton_ = new QPushButton("Fit", this);
    fitButton_->setObjectName("fitButton");
    fitButton_->setGeometry(dialogUnitRect(72, 36, 28, 13));
    fitButton_->setFont(controlFont);
    // Not auto-default, so giving Fit the focus does not take Enter away from OK.
    fitButton_->setAutoDefault(false);
    fitButton_->setEnabled(false);
    connect(fitButton_, &QPushButton::clicked, this, &CYAxisDialog::selectFit);
}

// A failed fit clears any earlier one, so Fit never applies stale positions. The failure's reason
// goes into the tooltip to explain why the button is disabled.
void CYAxisDialog::offerFit(const Result<YAxisIndices>& fit) {
    if (fit) {
        fit_ = fit.value();
        fitButton_->setToolTip(kFitTip);
    } else {
        fit_.reset();
        fitButton_->setToolTip(QString::fromStdString(fit.status().reason()));
    }
    fitButton_->setEnabled(fit_.has_value());
}

void CYAxisDialog::selectFit() {
    if (fit_) {
        // Both lists change together. With no fit stored, nothing changes.
        gainList_->setCurrentIndex(fit_->gain);
        offsetList_->setCurrentIndex(fit_->offset);
    }
}

YAxisIndices CYAxisDialog::selection() const {
    // Positions are read straight from the lists, so a list with nothing selected reports its
    // no-selection index, as an out-of-range preselection leaves it.
    return YAxisIndices{gainList_->currentIndex(), offsetList_->currentIndex()};
}

} // namespace quelm
