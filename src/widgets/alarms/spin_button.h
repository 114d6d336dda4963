#pragma once
// A pair of up and down arrows beside a limit field. It keeps no position of its
// own: each click, each repeat while held, and each arrow key pressed in its
// field reports a step of +1 (up) or -1 (down), and the owner decides.

#include <QTimer>
#include <QWidget>

namespace quelm {

class CSpinButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 100;

    explicit CSpinButton(QWidget* parent = nullptr);

    // The field the arrows belong to: its Up and Down keys step too.
    void setBuddy(QWidget* buddy);

signals:
    void stepped(int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect upHalf() const;
    QRect downHalf() const;
    void repeatStep();

    QTimer repeat_;
    int heldDelta_ = 0;
};

} // namespace quelm
