#pragma once
// Paints the meter panel's replica of the meter's display, the grey base under
// the meter picture and the maker's name onto any painter, in the panel's
// client coordinates.

#include "core/meter/area_digit_blink.h"
#include "core/meter/meter_reading.h"

#include <QColor>
#include <QFont>
#include <QRect>

#include <optional>

class QPainter;

namespace quelm {

namespace meter_display {
inline const QRect kDisplayArea(QPoint(52, 125), QPoint(165, 274)); // (52,125)-(166,275)
inline constexpr int kBaseTop = 600;
inline const QColor kUnlitColor(0xA8, 0xBF, 0xA3);
inline const QColor kBacklitColor(0xAF, 0xEE, 0xEE);
inline const QColor kBaseColor(0xD9, 0xDA, 0xD4);
inline const QColor kOfflineColor(0xFF, 0x00, 0x00);
inline const QRect kMakerBlock(0, 0, 120, 38);
} // namespace meter_display

struct MeterDisplayState {
    DisplayTexts texts;
    bool backlight = false;
    bool offline = false;
    // The area digit blanked by the blink, when it is hidden now.
    std::optional<DisplayCell> hiddenDigit;
};

// The display's faces, each matched against the installed fonts once: the
// match asks fontconfig, which would cost more than the paint itself.
struct MeterDisplayFonts {
    MeterDisplayFonts();

    QFont small;
    QFont upper;
    QFont offline;
    QFont tiny;
    QFont main;
    QFont hold;
    QFont maker;
    QFont makerLine;
};

class MeterDisplayPainter {
public:
    // Draws every layer but the meter picture; panelSize bounds the grey base.
    void draw(QPainter& painter, const MeterDisplayState& state, QSize panelSize) const;

private:
    MeterDisplayFonts fonts_;
};

} // namespace quelm
