#include "widgets/app/window_place_qt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quelm {

namespace {

ScreenRect screenRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QRect qRect(const ScreenRect& r) {
    return {r.x, r.y, r.width, r.height};
}

} // namespace

std::vector<ScreenRect> availableScreenAreas() {
    std::vector<ScreenRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(screenRect(screen->availableGeometry()));
    }
    return areas;
}

WindowPlace defaultWindowPlace(const QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return {screenRect(screen ? screen->availableGeometry() : window.geometry()), true};
}

WindowPlace windowPlaceOf(const QWidget& window) {
    return {screenRect(window.normalGeometry()), window.isMaximized()};
}

void showInPlace(QWidget& window, const WindowPlace& place) {
    // Filling the area first keeps a maximised window full-size where no window manager
    // carries out the maximised state (e.g. a bare X server).
    window.setGeometry(qRect(place.normal));
    if (place.maximised) {
        window.showMaximized();
    } else {
        window.show();
    }
}

} // namespace quelm
