#pragma once
// Draws the six alarm indicator squares in their current colours.

#include "core/alarms/alarm_indicators.h"

#include <QRect>

class QPainter;

namespace quelm {

QRect indicatorRect(Indicator indicator);

void drawAlarmIndicators(QPainter& painter, const AlarmIndicators& indicators);

} // namespace quelm
