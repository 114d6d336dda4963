/*
 * Paints the meter panel's replica display from a MeterDisplayState: MeterDisplayPainter::draw
 * fills the display area and grey base, then either the OFFLINE banner or the upper line,
 * annunciators and main line, and the maker block last. All text goes through drawTextAtCellTop
 * with fixed pixel positions in panel coordinates. The faces are built once from the FontRow rows
 * when MeterDisplayFonts is constructed, and every helper reads them from there.
 */
#include "qt/meter/meter_display_draw.h"

#include "qt/common/font_row_draw.h"

#include <QPainter>

namespace quelm {
namespace {

using namespace meter_display;

constexpr FontRow kSmallFont{"Arial", -10, 4, 100};
constexpr FontRow kUpperFont{"Arial", 55, 12, 700};
constexpr FontRow kOfflineFont{"Arial", 40, 12, 700};
constexpr FontRow kTinyFont{"black Arial", -5, 0, 100};
constexpr FontRow kMainFont{"Arial", 75, 16, 700};
constexpr FontRow kHoldFont{"Arial", -10, 3, 100};
constexpr FontRow kMakerFont{"Arial Black", -24, 13, 100, true};
constexpr FontRow kMakerLineFont{"Arial", -10, 0, 100, true};

// Advance per character, used to place text that follows or is right-aligned against a value of
// varying length.
constexpr int kUpperCharPitch = 12;
constexpr int kMainCharPitch = 16;
constexpr int kMainRightEdge = 132;
constexpr int kOverRangeLeft = 52;
const QString kDegreeMark = QStringLiteral("O");
const QString kSquareMark = QStringLiteral("2");

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

bool isTemperatureUnit(const std::string& unit) {
    return unit == "C" || unit == "F";
}

// The temperature label follows the upper value: for a 4-character value such as "23.5", it starts
// at 12*4+57 = 105, and the degree mark sits 4 px to its left at 101.
void drawUpperLine(QPainter& p, const MeterDisplayFonts& f, const DisplayTexts& t) {
    drawTextAtCellTop(p, f.upper, 55, 137, text(t.upperValue));
    drawTextAtCellTop(p, f.upper, 135, 137, text(t.upperCount));
    const int length = static_cast<int>(t.upperValue.size());
    drawTextAtCellTop(p, f.small, kUpperCharPitch * length + 57, 155, text(t.tempLabel));
    if (isTemperatureUnit(t.tempLabel)) {
        drawTextAtCellTop(p, f.tiny, kUpperCharPitch * length + 53, 155, kDegreeMark);
    }
}

void drawAnnunciators(QPainter& p, const MeterDisplayFonts& f, const DisplayTexts& t) {
    drawTextAtCellTop(p, f.small, 102, 185, text(t.mode));
    drawTextAtCellTop(p, f.small, 55, 185, text(t.ir));
    drawTextAtCellTop(p, f.small, 126, 125, text(t.link));
    drawTextAtCellTop(p, f.small, 52, 125, text(t.upperRec));
    drawTextAtCellTop(p, f.small, 75, 125, text(t.upperMaxMin));
    drawTextAtCellTop(p, f.small, 52, 260, text(t.lowerRec));
    drawTextAtCellTop(p, f.small, 75, 260, text(t.lowerMaxMin));
    drawTextAtCellTop(p, f.small, 75, 260, text(t.average));
    drawTextAtCellTop(p, f.small, 130, 260, text(t.range));
    drawTextAtCellTop(p, f.hold, 105, 125, text(t.upperHold));
    drawTextAtCellTop(p, f.hold, 105, 260, text(t.lowerHold));
}

// Ordinary values are right-aligned on x = 132: for "12.34" (5 characters), x = 132 - 16*5 = 52.
// "+OL" and "-OL" instead start at the fixed left edge 52.
void drawMainLine(QPainter& p, const MeterDisplayFonts& f, const DisplayTexts& t) {
    const bool overRange = t.mainValue == "+OL" || t.mainValue == "-OL";
    const int length = static_cast<int>(t.mainValue.size());
    const int x = overRange ? kOverRangeLeft : kMainRightEdge - kMainCharPitch * length;
    drawTextAtCellTop(p, f.main, x, 190, text(t.mainValue));

    drawTextAtCellTop(p, f.small, 140, 220, text(t.mainUnit));
    // For "ft" and "m", a tiny square mark is drawn just right of the unit at 147. For C and F,
    // the degree mark goes 4 px to the unit's left at 136.
    if (t.mainUnit == "ft" || t.mainUnit == "m") {
        drawTextAtCellTop(p, f.tiny, 147, 220, kSquareMark);
    }
    if (isTemperatureUnit(t.mainUnit)) {
        drawTextAtCellTop(p, f.tiny, 136, 220, kDegreeMark);
    }
}

// Whatever the display state, this paints a white block, so it covers anything the display layers
// drew inside kMakerBlock.
void drawMaker(QPainter& p, const MeterDisplayFonts& f) {
    p.fillRect(kMakerBlock, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    drawTextAtCellTop(p, f.maker, 3, 0, QStringLiteral("OSTREL"));
    drawTextAtCellTop(p, f.makerLine, 47, 26, QStringLiteral("DAZOVORIVED"));
    // The lines end one pixel short of their end points, as line drawing to a point does.
    p.drawLine(3, 28, 46, 28);
    p.drawLine(3, 33, 46, 33);
}

} // namespace

MeterDisplayFonts::MeterDisplayFonts()
    : small(fontFromRow(kSmallFont)), upper(fontFromRow(kUpperFont)),
      offline(fontFromRow(kOfflineFont)), tiny(fontFromRow(kTinyFont)),
      main(fontFromRow(kMainFont)), hold(fontFromRow(kHoldFont)), maker(fontFromRow(kMakerFont)),
      makerLine(fontFromRow(kMakerLineFont)) {}

void MeterDisplayPainter::draw(QPainter& painter, const MeterDisplayState& state,
                               QSize panelSize) const {
    const MeterDisplayFonts& fonts = fonts_;
    // save/restore leaves the caller's pen, font and background mode as they were, since every
    // helper changes them.
    painter.save();
    // Transparent mode keeps text from painting a background box over the display colour.
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.fillRect(kDisplayArea, state.backlight ? kBacklitColor : kUnlitColor);
    painter.fillRect(QRect(0, kBaseTop, panelSize.width(), panelSize.height() - kBaseTop),
                     kBaseColor);
    // Offline replaces all reading texts with a single red banner, so nothing from state.texts is
    // drawn.
    if (state.offline) {
        painter.setPen(kOfflineColor);
        drawTextAtCellTop(painter, fonts.offline, 53, 160, QStringLiteral("OFFLINE"));
    } else {
        painter.setPen(Qt::black);
        drawUpperLine(painter, fonts, state.texts);
        drawAnnunciators(painter, fonts, state.texts);
        drawMainLine(painter, fonts, state.texts);
        // The blanking runs after the text is drawn, so it paints over the area digit already in
        // that cell.
        if (state.hiddenDigit) {
            const DisplayCell& c = *state.hiddenDigit;
            painter.fillRect(QRect(c.x, c.y, c.width, c.height), kUnlitColor);
        }
    }
    // Drawn outside the offline branch, so the maker block shows in both states and sits on top of
    // everything drawn earlier.
    drawMaker(painter, fonts);
    painter.restore();
}

} // namespace quelm
