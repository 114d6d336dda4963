#pragma once
// The JSON form of one receive event, shared by the commands that print readings.

#include "core/alarms/alarm_rules.h"
#include "core/meter/meter_reading.h"

#include <QByteArray>
#include <QJsonObject>

namespace quelm::cli {

// The shortest decimal that reads back as the same single-precision value;
// null for NaN and infinities, which JSON cannot hold.
QJsonValue number(float value);

// {"frame":false}
QJsonObject notFrameJson();

// Everything one frame yields: channels, units, texts, extremes and alarms.
QJsonObject readingJson(const MeterReading& reading, const RunningExtremes& extremes,
                        const ExtremeTexts& extremeTexts, const AlarmFlags& alarms);

// One compact line of JSON with its newline.
QByteArray jsonLine(const QJsonObject& object);

} // namespace quelm::cli
