#pragma once
// The JSON form of one receive event, shared by the commands that print readings.

#include "core/meter/meter_reading.h"
#include "core/session/live_session.h"

#include <QByteArray>
#include <QJsonObject>

namespace quelm::cli {

// The shortest decimal that reads back as the same single-precision value;
// null for NaN and infinities, which JSON cannot hold.
QJsonValue number(float value);

// {"frame":false}
QJsonObject notFrameJson();

// Everything one frame yields: channels, units and texts, with the session's extremes
// and alarms after it.
QJsonObject readingJson(const MeterReading& reading, const LiveSession& session);

// One compact line of JSON with its newline.
QByteArray jsonLine(const QJsonObject& object);

} // namespace quelm::cli
