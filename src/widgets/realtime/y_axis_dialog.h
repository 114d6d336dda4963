#pragma once
// The "Y OFFSET And Y GAINS Setup" dialog: two lists of the offset and gain
// tables. It only shows and returns list positions; its opener decides what OK
// changes and whether it is written to the settings file. Its Fit button selects
// the positions its opener offers as the axis that fits the curves on screen.

#include "core/common/status.h"
#include "core/realtime/y_scale.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QPushButton;

namespace quelm {

class CYAxisDialog : public QDialog {
    Q_OBJECT
public:
    // Preselects the positions; a position outside its list selects nothing.
    CYAxisDialog(YAxisIndices preselected, QWidget* parent = nullptr);

    // The current list positions, kNoSelection where nothing is selected.
    YAxisIndices selection() const;

    QComboBox* offsetList() const { return offsetList_; }
    QComboBox* gainList() const { return gainList_; }

    // The positions Fit selects, or why there are none (Fit is then disabled and says why in
    // its tooltip). Until offered, Fit is disabled.
    void offerFit(const Result<YAxisIndices>& fit);
    QPushButton* fitButton() const { return fitButton_; }

private:
    void selectFit();

    QComboBox* offsetList_;
    QComboBox* gainList_;
    QPushButton* fitButton_;
    std::optional<YAxisIndices> fit_;
};

} // namespace quelm
