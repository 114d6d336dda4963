#pragma once
// A panel of the real-time view whose contents are not in the program yet: an
// empty child window of the panel's true size, so the layout and the free area
// of the live graph are already right.

#include <QFrame>

namespace quelm {

class PlaceholderPanel : public QFrame {
    Q_OBJECT
public:
    // Width and height in dialog units.
    PlaceholderPanel(const QString& name, int widthUnits, int heightUnits, QWidget* parent);
};

} // namespace quelm
