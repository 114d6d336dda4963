#include "app/placeholder_panel.h"

#include "common/dialog_units.h"

#include <QPainter>

namespace quelm {

PlaceholderPanel::PlaceholderPanel(const QString& name, int widthUnits, int heightUnits,
                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(name);
    resize(dialogUnitsToPixels(widthUnits), dialogUnitsToPixels(heightUnits));
}

void PlaceholderPanel::paintEvent(QPaintEvent*) {
    // A plain face with an etched outline, so the panel's place can be seen.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace quelm
