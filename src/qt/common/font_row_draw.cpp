#include "qt/common/font_row_draw.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quelm {
namespace {

constexpr QLatin1StringView kBlackSuffix(" Black");
constexpr int kFullStretch = 100;
constexpr int kMinStretch = 1;
constexpr int kMaxStretch = 4000;

void applyFace(QFont& font, const FontRow& row) {
    const QString face = QString::fromUtf8(row.face);
    if (face.endsWith(kBlackSuffix) && !QFontDatabase::hasFamily(face)) {
        font.setFamily(face.chopped(kBlackSuffix.size()));
        font.setWeight(QFont::Black);
        return;
    }
    font.setFamily(face);
    int weight = std::clamp(row.weight, 1, 1000);
    // A face that is not installed is replaced by a substitute; fontconfig would
    // then pick the substitute's hairline cut for a light weight, which reads as
    // disabled text. The regular cut is what such a substitute shows elsewhere.
    if (weight < QFont::Normal && !QFontDatabase::hasFamily(face)) {
        weight = QFont::Normal;
    }
    font.setWeight(static_cast<QFont::Weight>(weight));
}

void applyHeight(QFont& font, int height) {
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        // Find the character size whose cell is as high as asked.
        font.setPixelSize(height);
        const qreal cell = QFontMetricsF(font).height();
        if (cell > 0) {
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * height / cell))));
        }
    }
}

void applyWidth(QFont& font, int width) {
    if (width <= 0) {
        return;
    }
    const qreal natural = QFontMetricsF(font).averageCharWidth();
    if (natural <= 0) {
        return;
    }
    const int stretch = static_cast<int>(std::lround(kFullStretch * width / natural));
    font.setStretch(std::clamp(stretch, kMinStretch, kMaxStretch));
}

} // namespace

QFont fontFromRow(const FontRow& row) {
    QFont font;
    font.setStyleStrategy(QFont::PreferAntialias);
    applyFace(font, row);
    font.setItalic(row.italic);
    applyHeight(font, row.height);
    applyWidth(font, row.width);
    return font;
}

void drawTextAtCellTop(QPainter& painter, const QFont& font, int x, int y, const QString& text) {
    painter.setFont(font);
    const qreal ascent = QFontMetricsF(font).ascent();
    painter.drawText(QPointF(x, y + ascent), text);
}

} // namespace quelm
