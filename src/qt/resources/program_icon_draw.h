#pragma once
// The program's icon, drawn in code: a meter with a vane and a reading.

#include <QIcon>
#include <QPixmap>

class QPainter;

namespace quelm {

// Paints the icon into the square (0, 0, size, size) of any painter: a pixmap, or the
// scalable picture the installed program's theme icon is.
void paintProgramIcon(QPainter& painter, int size);

QPixmap programIconPixmap(int size);

// The icon at the sizes window managers and dialogs ask for.
QIcon programIcon();

} // namespace quelm
