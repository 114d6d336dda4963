/*
 * Builds the JSON object printed for each decoded frame, and the line it is written as.
 * readingJson gathers the frame's units, texts and channel values, and adds the session's running
 * extremes, extreme texts and alarm flags as they stand at the call. number gives each float its
 * shortest decimal form, or null. jsonLine writes one compact object per line.
 */
#include "cli/reading_json.h"

#include "core/common/channel_descriptors.h"

#include <QJsonDocument>

#include <charconv>
#include <cmath>

namespace quelm::cli {

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

QJsonValue number(float value) {
    if (!std::isfinite(value)) {
        return QJsonValue(); // JSON has no NaN or infinity
    }
    // The float's shortest text read back as a double, so 22.5f prints as 22.5 and
    // not 22.5000000001; both conversions ignore the locale.
    char buffer[32];
    // 32 chars is ample for a float's shortest text; if to_chars or from_chars fails anyway, the
    // float is just widened to a double.
    const auto [end, written] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0;
    if (written != std::errc{} || std::from_chars(buffer, end, shortest).ec != std::errc{}) {
        return QJsonValue(static_cast<double>(value));
    }
    // Example: 0.1f widened directly is 0.100000001490116..., while its shortest text "0.1" reads
    // back as the double 0.1.
    return QJsonValue(shortest);
}

QJsonObject notFrameJson() {
    return QJsonObject{{"frame", false}};
}

QJsonObject readingJson(const MeterReading& r, const LiveSession& session) {
    const DisplayTexts& t = r.texts;
    // Extremes and alarms come from the session, not from r, so they show the session's state when
    // this is called.
    const RunningExtremes& e = session.reading().state().extremes;
    const ExtremeTexts& et = session.alarms().extremeTexts();
    const AlarmFlags& a = session.alarms().flags();
    const QJsonObject texts{
        {"upperValue", text(t.upperValue)},
        {"upperCount", text(t.upperCount)},
        {"mainValue", text(t.mainValue)},
        {"tempLabel", text(t.tempLabel)},
        {"mainUnit", text(t.mainUnit)},
        {"upperHold", text(t.upperHold)},
        {"lowerHold", text(t.lowerHold)},
        {"upperMaxMin", text(t.upperMaxMin)},
        {"lowerMaxMin", text(t.lowerMaxMin)},
        {"ir", text(t.ir)},
        {"average", text(t.average)},
        {"mode", text(t.mode)},
        {"range", text(t.range)},
        {"link", text(t.link)},
        {"upperRec", text(t.upperRec)},
        {"lowerRec", text(t.lowerRec)},
    };
    const QJsonObject extremes{
        {"airTMax", number(e.airTMax)}, {"airTMin", number(e.airTMin)},
        {"irTMax", number(e.irTMax)},   {"irTMin", number(e.irTMin)},
        {"airVMax", number(e.airVMax)}, {"airVMin", number(e.airVMin)},
    };
    const QJsonObject extremeTexts{
        {"airTMax", text(et.airTMax)}, {"airTMin", text(et.airTMin)}, {"irTMax", text(et.irTMax)},
        {"irTMin", text(et.irTMin)},   {"airVMax", text(et.airVMax)}, {"airVMin", text(et.airVMin)},
    };
    const QJsonObject alarms{
        {"airTHigh", a.airTHigh}, {"irTHigh", a.irTHigh}, {"airVHigh", a.airVHigh},
        {"airTLow", a.airTLow},   {"irTLow", a.irTLow},   {"airVLow", a.airVLow},
    };
    // QJsonObject keeps its keys sorted, so the printed keys come out in alphabetical order, not
    // in the order written here.
    QJsonObject reading{
        {"frame", true},
        {"tempInF", r.units.tempInF},
        {"tempUnitText", text(r.units.tempUnitText)},
        {"velocityUnitIndex", r.units.velocityUnitIndex},
        {"velocityUnitText", text(r.units.velocityUnitText)},
        {"velocityFactor", number(r.units.velocityFactor)},
        {"battery", text(r.batteryText)},
        {"backlight", r.backlight},
        {"areaDigit", r.areaDigit},
        {"texts", texts},
        {"extremes", extremes},
        {"extremeTexts", extremeTexts},
        {"alarms", alarms},
    };
    // Each channel descriptor adds a top-level key holding that channel's value, so the channels
    // in the output follow kChannelDescriptors.
    for (const ChannelDescriptor& channel : kChannelDescriptors) {
        reading.insert(channel.jsonKey, number(r.channels[channel.channel]));
    }
    return reading;
}

QByteArray jsonLine(const QJsonObject& object) {
    // Compact JSON has no newline of its own; the appended one ends each record, giving one object
    // per line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace quelm::cli
