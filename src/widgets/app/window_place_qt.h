#pragma once
// The main window's place (core/app/window_place.h) read from and given to a widget.

#include "core/app/window_place.h"

#include <vector>

class QWidget;

namespace quelm {

// Every screen's area that windows may take (without panels and docks).
std::vector<ScreenRect> availableScreenAreas();
// The whole of the primary screen's available area, maximised: how the window starts
// when no place is kept.
WindowPlace defaultWindowPlace(const QWidget& window);

WindowPlace windowPlaceOf(const QWidget& window);
// Sets the window's area and shows it, maximised or not.
void showInPlace(QWidget& window, const WindowPlace& place);

} // namespace quelm
