/*
 * Fills each alarm indicator square, at its fixed position and size, with the colour the
 * indicators currently hold for it.
 */
#include "qt/alarms/alarm_indicators_draw.h"

#include "qt/common/dialog_rect_qt.h"

#include <QPainter>

namespace quelm {

QRect indicatorRect(Indicator indicator) {
    // Indexes the position table by the enum value, so the table follows the Indicator order.
    const PixelPoint corner = kIndicatorPositions[static_cast<std::size_t>(indicator)];
    return QRect(corner.x, corner.y, kIndicatorSize, kIndicatorSize);
}

void drawAlarmIndicators(QPainter& painter, const AlarmIndicators& indicators) {
    for (std::size_t i = 0; i < kIndicatorCount; ++i) {
        const auto indicator = static_cast<Indicator>(i);
        painter.fillRect(indicatorRect(indicator), toQColor(indicators.colour(indicator)));
    }
}

} // namespace quelm
