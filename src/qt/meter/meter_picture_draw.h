#pragma once
// The picture of the meter behind the meter panel, and the pictures of its
// nine keys. Both are drawn in code so they scale with nothing and need no files.

#include "core/meter/meter_key_places.h"

#include <QImage>

class QPainter;

namespace quelm {

namespace meter_picture {
inline constexpr int kWidth = 228;
inline constexpr int kHeight = 600; // the panel's grey base starts below it
} // namespace meter_picture

// The meter's body with its display bezel and key wells, kWidth x kHeight.
QImage meterPicture();

// One key's picture at the key's own size, at (0, 0) of the painter.
void drawMeterKeyPicture(QPainter& painter, MeterKey key, bool pressed);

} // namespace quelm
