#include "app/placeholder_panel.h"

#include "app/dialog_units.h"

namespace quelm {

PlaceholderPanel::PlaceholderPanel(const QString& name, int widthUnits, int heightUnits,
                                   QWidget* parent)
    : QFrame(parent) {
    setObjectName(name);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    resize(dialogUnitsToPixels(widthUnits), dialogUnitsToPixels(heightUnits));
}

} // namespace quelm
