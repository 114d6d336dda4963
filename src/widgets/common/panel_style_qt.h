#pragma once
// What the graph bar, the alarm panel and their dialogs share: positions in
// dialog units and the panels' colours.

#include "qt/common/dialog_rect_qt.h"

#include <string>

class QFont;
class QLabel;
class QLineEdit;
class QWidget;

namespace quelm {

// Black text on the panel background, for the panel and every control in it.
void applyPanelColours(QWidget& panel);

// Static text at the top left of its rectangle.
QLabel* makePanelLabel(const char* text, QRect rect, const QFont& font, QWidget* parent);

// A read-only field that the panel writes its read-outs into.
QLineEdit* makePanelReadout(QRect rect, const QFont& font, QWidget* parent);

// Shows a text in a field, touching the field only when the text differs, so
// that a refresh leaves the caret and selection of an unchanged field alone.
void showText(QLineEdit& field, const std::string& text);

} // namespace quelm
