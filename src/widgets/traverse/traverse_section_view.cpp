#include "widgets/traverse/traverse_section_view.h"

#include "qt/traverse/traverse_section_draw.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quelm {

namespace {

constexpr int kSmallestSide = 240;
// A point's mark, as a share of the view's shorter side, within these pixels.
constexpr qreal kMarkShare = 0.055;
constexpr qreal kSmallestMark = 14.0;
constexpr qreal kLargestMark = 30.0;

} // namespace

TraverseSectionView::TraverseSectionView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("traverseSection"));
    setMinimumSize(kSmallestSide, kSmallestSide);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

void TraverseSectionView::show(const TraverseJob* job, std::optional<std::size_t> current) {
    job_ = job;
    current_ = current;
    update();
}

void TraverseSectionView::paintEvent(QPaintEvent* /*event*/) {
    if (!job_) {
        return;
    }
    QPainter painter(this);
    const qreal side = std::min(width(), height());
    // Many points make smaller marks so that neighbours stay apart.
    const qreal crowding = std::sqrt(std::max<std::size_t>(job_->plan.points.size(), 1) / 16.0);
    const qreal unit =
        std::clamp(side * kMarkShare / std::max(crowding, 1.0), kSmallestMark, kLargestMark);
    drawTraverseSection(painter, QRectF(rect()), *job_, current_, unit);
}

} // namespace quelm
