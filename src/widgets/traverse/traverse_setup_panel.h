#pragma once
// The traverse window's set-up: the duct, the method and its points, the ports, the straight
// runs, the figures behind the uncertainty and the notes. Dimensions are entered in mm or
// inches and kept in mm.

#include "core/common/status.h"
#include "core/traverse/traverse_job.h"

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace quelm {

class TraverseSetupPanel : public QWidget {
    Q_OBJECT

public:
    explicit TraverseSetupPanel(QWidget* parent = nullptr);

    // A fresh traverse from what is entered, or why it cannot be planned.
    Result<TraverseJob> plannedJob() const;
    // Shows a traverse's set-up (an opened file).
    void showJob(const TraverseJob& job);
    // The notes as entered; they may change while the traverse goes on.
    TraverseNotes notes() const;
    // Once a point has been read the plan is fixed; the notes stay open.
    void setPlanLocked(bool locked);

signals:
    // The plan's figures changed.
    void planChanged();
    void notesChanged();

private:
    void shapeChanged();
    void methodChanged();
    void unitChanged();
    void fillMethods();
    void fillPointCounts();
    DuctShape shape() const;
    TraverseMethod method() const;
    double toMm(const QDoubleSpinBox* box) const;
    void showMm(QDoubleSpinBox* box, double mm) const;
    QList<QWidget*> planFields() const;

    QComboBox* shape_;
    QComboBox* unit_;
    QDoubleSpinBox* diameter_;
    QDoubleSpinBox* width_;
    QDoubleSpinBox* height_;
    QLabel* diameterLabel_;
    QLabel* widthLabel_;
    QLabel* heightLabel_;
    QComboBox* method_;
    QComboBox* points_;
    QSpinBox* lines_;
    QDoubleSpinBox* offset_;
    QDoubleSpinBox* upstream_;
    QDoubleSpinBox* downstream_;
    QDoubleSpinBox* tolerance_;
    QDoubleSpinBox* accuracyPercent_;
    QDoubleSpinBox* accuracyOffset_;
    QDoubleSpinBox* methodUncertainty_;
    QSpinBox* dwell_;
    QLineEdit* site_;
    QLineEdit* system_;
    QLineEdit* technician_;
    QPlainTextEdit* text_;
    bool inches_ = false;
};

} // namespace quelm
