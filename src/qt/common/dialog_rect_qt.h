#pragma once
// Dialog-unit rectangles and colours as Qt's types, for the panels and for the
// pictures drawn onto a QPainter.

#include "core/common/dialog_units.h"
#include "core/common/rgb.h"

#include <QColor>
#include <QRect>

namespace quelm {

// A rectangle of a dialog template, in pixels.
inline QRect dialogUnitRect(int x, int y, int width, int height) {
    return QRect(dialogUnitsToPixels(x), dialogUnitsToPixels(y), dialogUnitsToPixels(width),
                 dialogUnitsToPixels(height));
}

inline QColor toQColor(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

} // namespace quelm
