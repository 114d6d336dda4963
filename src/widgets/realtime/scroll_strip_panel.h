#pragma once
// The strip under the live graph: one horizontal scroll bar that moves the
// zoomed curve. It starts disabled; the live graph enables it while zoomed.

#include <QWidget>

class QScrollBar;

namespace quelm {

// A scroll bar with nothing to scroll: disabled, its thumb back where it
// started, so no old position is left on show.
void resetScrollBar(QScrollBar& bar);

class CScrollStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthUnits = 402;
    static constexpr int kHeightUnits = 13;

    explicit CScrollStrip(QWidget* parent);

    QScrollBar* scrollBar() const { return bar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QScrollBar* bar_;
};

} // namespace quelm
