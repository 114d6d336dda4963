// quelm-floor-window: the least any Qt main window costs, the baseline the
// desktop program is measured against (bench/desktop_figures.sh). A QMainWindow
// with a menu bar, a tool bar and a status bar, built from the same Qt and shown
// the way the program shows its own window (filling the screen, maximised), and
// nothing else: no timers, no files, no threads of its own. It runs until it is
// closed or killed.
//
//   quelm-floor-window

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <array>

namespace {

struct MenuSketch {
    const char* title;
    std::array<const char*, 4> items;
};

// About what a small program's menus hold; the names mean nothing.
constexpr std::array<MenuSketch, 4> kMenus{{
    {"&File", {"&New", "&Open...", "&Save", "E&xit"}},
    {"&Edit", {"&Undo", "Cu&t", "&Copy", "&Paste"}},
    {"&View", {"&Tool Bar", "&Status Bar", "Zoom &In", "Zoom &Out"}},
    {"&Help", {"&Contents", "&Index", "&Search", "&About"}},
}};

// Icons Qt's style draws itself, so the tool bar shows pictures as the program's does.
constexpr std::array<QStyle::StandardPixmap, 6> kToolBarIcons{
    QStyle::SP_FileIcon,  QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton,
    QStyle::SP_MediaPlay, QStyle::SP_MediaStop,        QStyle::SP_DialogHelpButton,
};

void addMenus(QMainWindow& window) {
    for (const MenuSketch& sketch : kMenus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(sketch.title));
        for (const char* item : sketch.items) {
            menu->addAction(QString::fromUtf8(item));
        }
    }
}

void addToolBar(QMainWindow& window) {
    QToolBar* bar = window.addToolBar(QStringLiteral("Standard"));
    for (const QStyle::StandardPixmap icon : kToolBarIcons) {
        bar->addAction(window.style()->standardIcon(icon), QStringLiteral("Action"));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    addMenus(window);
    addToolBar(window);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    // As the program does: full-size also where no window manager maximises it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.setGeometry(screen->availableGeometry());
    }
    window.showMaximized();
    return QApplication::exec();
}
