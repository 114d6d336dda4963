#pragma once
// Turns FontRow rows into QFonts, and draws text the way the rows' positions
// mean it: (x, y) is the top-left corner of the text's character cell.

#include "core/common/font_row.h"

#include <QFont>
#include <QString>

class QPainter;

namespace quelm {

// Negative heights become the pixel size of the characters; positive heights
// are met as cell heights (ascent + descent); the average character width is
// reached by stretching the face. A face ending in " Black" that the system
// lacks is its base face at the heaviest weight.
QFont fontFromRow(const FontRow& row);

// Draws text whose character cell has its top-left corner at (x, y), with a
// transparent background, in the painter's current pen.
void drawTextAtCellTop(QPainter& painter, const QFont& font, int x, int y, const QString& text);

} // namespace quelm
