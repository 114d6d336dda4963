#pragma once
// What a user does to get rid of a window without answering it: Escape, and
// the window system's close button (delivered as the platform delivers it, to
// the window, so the widget sees a spontaneous close).

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace quelm::test {

inline void pressEscape(QWidget* window) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

inline void clickCloseButton(QWidget* window) {
    QCloseEvent close;
    QApplication::sendEvent(window->windowHandle(), &close);
}

// Both, with the events they cause handled.
inline void tryToDismiss(QWidget* window) {
    pressEscape(window);
    QApplication::processEvents();
    clickCloseButton(window);
    QApplication::processEvents();
}

} // namespace quelm::test
