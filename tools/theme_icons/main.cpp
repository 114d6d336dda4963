// quelm-theme-icons: the program's icon as the files of an icon theme, painted by the
// code that paints it in the window, for the installed program's desktop entry.
//
//   quelm-theme-icons THEME_DIR NAME SIZE...
//
// writes THEME_DIR/SIZExSIZE/apps/NAME.png for each SIZE and
// THEME_DIR/scalable/apps/NAME.svg. Runs at build time: it paints onto images, as a
// pixmap without a display is, so it needs no GUI application and no display.

#include "core/common/program_message.h"
#include "qt/resources/program_icon_draw.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include <cstdio>
#include <string>

namespace {

constexpr char kProgram[] = "quelm-theme-icons";
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// The scalable picture is drawn as at this size, with every detail of the large icons.
constexpr int kScalableDrawingSize = 256;

bool makeFolder(const QString& path) {
    if (QDir().mkpath(path)) {
        return true;
    }
    quelm::printMessage(kProgram, qPrintable("cannot make the folder " + path));
    return false;
}

bool writePng(const QString& themeDir, const QString& name, int size) {
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(themeDir).arg(size);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!makeFolder(folder)) {
        return false;
    }
    // The format and the transparent start of programIconPixmap's pixmap.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    quelm::paintProgramIcon(painter, size);
    painter.end();
    if (!image.save(file, "PNG")) {
        quelm::printMessage(kProgram, qPrintable("cannot write " + file));
        return false;
    }
    return true;
}

bool writeSvg(const QString& themeDir, const QString& name) {
    const QString folder = themeDir + QStringLiteral("/scalable/apps");
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".svg");
    if (!makeFolder(folder)) {
        return false;
    }
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setTitle(QStringLiteral("Quelm"));
    svg.setSize(QSize(kScalableDrawingSize, kScalableDrawingSize));
    svg.setViewBox(QRect(0, 0, kScalableDrawingSize, kScalableDrawingSize));
    QPainter painter;
    if (!painter.begin(&svg)) {
        quelm::printMessage(kProgram, qPrintable("cannot write " + file));
        return false;
    }
    quelm::paintProgramIcon(painter, kScalableDrawingSize);
    return painter.end();
}

} // namespace

int main(int argc, char* argv[]) {
    constexpr int kFirstSize = 3;
    if (argc <= kFirstSize) {
        std::fputs("Usage: quelm-theme-icons THEME_DIR NAME SIZE...\n", stderr);
        return kExitUsage;
    }
    const QString themeDir = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = kFirstSize; i < argc; ++i) {
        bool isNumber = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&isNumber);
        if (!isNumber || size <= 0) {
            quelm::printMessage(kProgram, std::string("not a size in pixels: ") + argv[i]);
            return kExitUsage;
        }
        if (!writePng(themeDir, name, size)) {
            return kExitFailure;
        }
    }
    return writeSvg(themeDir, name) ? 0 : kExitFailure;
}
