/*
 * Holds one horizontal scroll bar that always fills the strip and starts disabled with an empty
 * range.
 */
#include "widgets/realtime/scroll_strip_panel.h"

#include "core/common/dialog_units.h"

#include <QResizeEvent>
#include <QScrollBar>

namespace quelm {

// A range of 0 to 0 also clamps the value to 0.
void resetScrollBar(QScrollBar& bar) {
    bar.setRange(0, 0);
    bar.setEnabled(false);
}

CScrollStrip::CScrollStrip(QWidget* parent)
    : QWidget(parent), bar_(new QScrollBar(Qt::Horizontal, this)) {
    setObjectName(QStringLiteral("scrollStrip"));
    bar_->setObjectName(QStringLiteral("scrollBar1089"));
    resetScrollBar(*bar_);
    resize(dialogUnitsToPixels(kWidthUnits), dialogUnitsToPixels(kHeightUnits));
}

// The bar follows the strip's new size.
void CScrollStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    bar_->setGeometry(rect());
}

} // namespace quelm
