#include "cli/option_values.h"

#include "core/realtime/live_sample_store.h"
#include "core/realtime/recording_control.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace quelm::cli {

namespace {

struct ChannelName {
    const char* name;
    bool GraphChannels::*shown;
};

constexpr ChannelName kChannelNames[] = {
    {"airt", &GraphChannels::airT},
    {"irt", &GraphChannels::irT},
    {"airv", &GraphChannels::airV},
    {"flow", &GraphChannels::flow},
};

constexpr int kFewestSamples = 1;
// Keeps the milliseconds of a run in range.
constexpr double kLongestRunSeconds = 365.0 * 24 * 3600;
constexpr double kMillisecondsPerSecond = 1000.0;

QString channelNameList() {
    QStringList names;
    for (const ChannelName& channel : kChannelNames) {
        names << channel.name;
    }
    return names.join(", ");
}

Status usage(const QString& message) {
    return Status::failure(message.toStdString());
}

} // namespace

Result<int> wholeNumber(const QString& option, const QString& text, int lowest, int highest) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest) {
        return usage(
            QString("%1 needs a whole number from %2 to %3.").arg(option).arg(lowest).arg(highest));
    }
    return value;
}

QCommandLineOption shownChannelsOption() {
    return QCommandLineOption("show",
                              "The channels drawn, comma-separated from " + channelNameList() +
                                  " (default: all).",
                              "CHANNELS");
}

Result<GraphChannels> shownChannels(const QString& list) {
    GraphChannels shown{false, false, false, false};
    for (const QString& item : list.split(',')) {
        const QString name = item.trimmed().toLower();
        const auto* channel =
            std::find_if(std::begin(kChannelNames), std::end(kChannelNames),
                         [&name](const ChannelName& c) { return name == c.name; });
        if (channel == std::end(kChannelNames)) {
            const QString what = item.isEmpty() ? "an empty name" : "'" + item + "'";
            return usage(QString("--show takes channel names from %1, separated by commas; %2 "
                                 "is none of them.")
                             .arg(channelNameList(), what));
        }
        shown.*(channel->shown) = true;
    }
    return shown;
}

QCommandLineOption sampleRateOption() {
    return QCommandLineOption("rate",
                              QString("Whole seconds between samples, %1 to %2.")
                                  .arg(RecordingControl::kShortestSampleRateSeconds)
                                  .arg(RecordingControl::kLongestSampleRateSeconds),
                              "S");
}

Result<int> sampleRateSeconds(const QString& text) {
    return wholeNumber("--rate", text, RecordingControl::kShortestSampleRateSeconds,
                       RecordingControl::kLongestSampleRateSeconds);
}

QCommandLineOption sampleCountOption() {
    return QCommandLineOption("count",
                              QString("Samples to record, %1 to %2.")
                                  .arg(kFewestSamples)
                                  .arg(LiveSampleStore::kMaxSamples),
                              "N");
}

Result<int> sampleCount(const QString& text) {
    return wholeNumber("--count", text, kFewestSamples, LiveSampleStore::kMaxSamples);
}

QCommandLineOption runSecondsOption() {
    return QCommandLineOption("seconds", "Stop after S seconds.", "S");
}

Result<std::chrono::milliseconds> runDuration(const QString& text) {
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0.0 || seconds > kLongestRunSeconds) {
        return usage(QString("--seconds needs a number above 0 and at most %1.")
                         .arg(kLongestRunSeconds, 0, 'f', 0));
    }
    return std::chrono::milliseconds(std::llround(seconds * kMillisecondsPerSecond));
}

} // namespace quelm::cli
