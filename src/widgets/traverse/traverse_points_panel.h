#pragma once
// The traverse window's right-hand side: the table of points, then the plan's warnings, the
// results with their uncertainty budget and the assumptions behind it, as they grow.

#include "core/traverse/traverse_job.h"

#include <QWidget>

#include <cstddef>
#include <optional>

class QLabel;
class QTableWidget;

namespace quelm {

class TraversePointsPanel : public QWidget {
    Q_OBJECT

public:
    explicit TraversePointsPanel(QWidget* parent = nullptr);

    // Nothing shows an empty panel.
    void show(const TraverseJob* job, std::optional<std::size_t> current);

signals:
    // A row was clicked: the user goes back to that point.
    void pointClicked(std::size_t index);

private:
    void showTable(const TraverseJob* job, std::optional<std::size_t> current);
    void showResults(const TraverseJob* job);

    QTableWidget* table_;
    QLabel* results_;
};

} // namespace quelm
