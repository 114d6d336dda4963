#pragma once
// The "Y OFFSET And Y GAINS Setup" dialog: two lists of the offset and gain
// tables. It only shows and returns list positions; its opener decides what OK
// changes and whether it is written to the settings file.

#include "core/realtime/y_scale.h"

#include <QDialog>

class QComboBox;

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

private:
    QComboBox* offsetList_;
    QComboBox* gainList_;
};

} // namespace quelm
