#pragma once
// A panel of the real-time view whose contents are not in the program yet: an
// empty child window of the panel's true size, so the layout and the free area
// of the live graph are already right. It has no frame, so its client area is
// its whole size, as the layout expects of every panel.

#include <QWidget>

namespace quelm {

class PlaceholderPanel : public QWidget {
    Q_OBJECT
public:
    // Width and height in dialog units.
    PlaceholderPanel(const QString& name, int widthUnits, int heightUnits, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quelm
