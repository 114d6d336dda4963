#pragma once
// The program's icon, drawn in code: a meter with a vane and a reading.

#include <QIcon>
#include <QPixmap>

namespace quelm {

QPixmap programIconPixmap(int size);

// The icon at the sizes window managers and dialogs ask for.
QIcon programIcon();

} // namespace quelm
