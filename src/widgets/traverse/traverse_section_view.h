#pragma once
// The cross-section on screen, redrawn as the traverse goes on.

#include "core/traverse/traverse_job.h"

#include <QWidget>

#include <cstddef>
#include <optional>

namespace quelm {

class TraverseSectionView : public QWidget {
public:
    explicit TraverseSectionView(QWidget* parent = nullptr);

    // The job outlives the view or is replaced before it goes.
    void show(const TraverseJob* job, std::optional<std::size_t> current);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TraverseJob* job_ = nullptr;
    std::optional<std::size_t> current_;
};

} // namespace quelm
