/*
 * Turns the statistics of a stretch into text. figureTexts picks each channel's decimals from its
 * quantity and the display units and rounds the four figures, so the statistics window, the copied
 * text and the JSON all show the same figures. statisticsTable builds a summary line and one row
 * per shown channel, with the missing mark for an absent figure, and tabSeparatedText joins that
 * table into lines. statisticsJson writes every channel, with null for an absent figure.
 * durationText spells the stretch's length for the summary.
 */
#include "core/realtime/statistics_text.h"

#include "core/common/channel_descriptors.h"
#include "core/common/local_time.h"
#include "core/common/value_format.h"
#include "core/formats/json_export.h"
#include "core/formats/table_export.h"

#include <algorithm>
#include <cmath>

namespace quelm {

namespace {

// The read-outs' formats of a temperature and of a velocity in m/s or another unit.
constexpr const char* kTemperatureFormat = "%.1f";
constexpr const char* kMetresPerSecondFormat = "%.2f";
constexpr const char* kOtherVelocityFormat = "%.1f";
constexpr float kMetresPerSecondFactor = 1.0f;
constexpr const char* kNull = "null";
constexpr const char* kDegree = "\u00B0";

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr std::int64_t kSecondsPerDay = 24 * kSecondsPerHour;

// The decimals a read-out of the channel shows for these readings ("%.2f" shows 2).
int readingDecimals(Channel channel, const ChannelStatistics& s, const DisplayUnitState& units) {
    // Starts from the temperature format, which the Temperature case keeps.
    const char* format = kTemperatureFormat;
    switch (describe(channel).quantity) {
    case Quantity::Temperature:
        break;
    case Quantity::Velocity:
        // The comparison is exact: only a factor of exactly 1 gets two decimals, and any other
        // factor gets one.
        format = units.velocityFactor == kMetresPerSecondFactor ? kMetresPerSecondFormat
                                                                : kOtherVelocityFormat;
        break;
    case Quantity::Flow:
        // The highest reading takes the coarsest rung any of them stands on.
        format = fmt::flowFormat(static_cast<float>(s.maximum));
        break;
    }
    // Every format of the ladders is "%.Nf".
    return format[2] - '0';
}

// `value` with `decimals` decimals, rounded half away from zero; never "-0.0".
std::string fixedText(double value, int decimals) {
    // Rounds the scaled value so that std::round's half-away-from-zero rule acts at the last shown
    // decimal: -0.25 with 1 decimal scales to -2.5, rounds to -3 and gives -0.3.
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    // A small negative value such as -0.04 at 1 decimal rounds to -0.0, which compares equal to
    // 0.0; assigning positive zero keeps printf from writing "-0.0".
    if (rounded == 0.0) {
        rounded = 0.0;
    }
    // For example, 3 decimals builds "%.3f".
    const std::string format = "%." + std::to_string(decimals) + "f";
    return fmt::printfValue(format.c_str(), rounded);
}

// The four figures of a channel: lowest, mean, highest, standard deviation; empty when
// the stretch has none.
struct FigureTexts {
    std::string minimum;
    std::string mean;
    std::string maximum;
    std::string standardDeviation;
};

FigureTexts figureTexts(Channel channel, const ChannelStatistics& s,
                        const DisplayUnitState& units) {
    FigureTexts texts;
    // A channel with no reading leaves all four texts empty; the callers turn them into the
    // missing mark or null.
    if (s.readings == 0) {
        return texts;
    }
    const int decimals = readingDecimals(channel, s, units);
    texts.minimum = fixedText(s.minimum, decimals);
    // The mean and the SD take one decimal more than the readings: a velocity in m/s has its mean
    // shown to 3 decimals.
    texts.mean = fixedText(s.mean, decimals + 1);
    texts.maximum = fixedText(s.maximum, decimals);
    // The standard deviation is optional, so its text can stay empty while the other three are
    // set.
    if (s.standardDeviation) {
        texts.standardDeviation = fixedText(*s.standardDeviation, decimals + 1);
    }
    return texts;
}

// An empty text marks an absent figure: the table shows fmt::kMissing, and the JSON shows the bare
// literal null.
std::string orMissing(const std::string& text) {
    return text.empty() ? std::string(fmt::kMissing) : text;
}

std::string orNull(const std::string& text) {
    return text.empty() ? std::string(kNull) : text;
}

std::string isoTime(CalendarTime moment) {
    return formatLocalTime(moment, kIsoDateTimeFormat);
}

// The value is placed raw after the quoted key, so callers pass text that is already JSON: a
// quoted string, a number, null or an object.
std::string member(const char* key, const std::string& value) {
    return jsonString(key) + ":" + value;
}

} // namespace

StatisticsTable statisticsTable(const StretchStatistics& statistics, const GraphChannels& shown) {
    StatisticsTable table;
    const int count = statistics.span.count;
    // A count of 0 or less gives "No sample". A single sample shows only its time. More samples
    // show the first and last times and the length taken from statistics.seconds.
    if (count <= 0) {
        table.summary = "No sample";
    } else if (count == 1) {
        table.summary = "1 sample at " + isoTime(statistics.firstTime);
    } else {
        table.summary = std::to_string(count) + " samples from " + isoTime(statistics.firstTime) +
                        " to " + isoTime(statistics.lastTime) + " (" +
                        durationText(statistics.seconds) + ")";
    }
    table.header = {"Channel", "Unit", "Min", "Mean", "Max", "SD", "Readings", "No reading"};
    const ColumnUnits units = columnUnits(statistics.units);
    // The degree sign plus the letter that tempInF selects, built once and shared by every row.
    const std::string temperature =
        kDegree + std::string(temperatureUnitTexts(statistics.units.tempInF != 0).letter);
    // Rows follow the order of kChannelDescriptors and skip the channels the graph does not draw.
    for (const ChannelDescriptor& descriptor : kChannelDescriptors) {
        const Channel channel = descriptor.channel;
        if (!shown.shows(channel)) {
            continue;
        }
        const ChannelStatistics& s = statistics.channels[channel];
        const FigureTexts figures = figureTexts(channel, s, statistics.units);
        table.rows.push_back({descriptor.name, unitText(channel, temperature, units.velocity),
                              orMissing(figures.minimum), orMissing(figures.mean),
                              orMissing(figures.maximum), orMissing(figures.standardDeviation),
                              std::to_string(s.readings), std::to_string(s.withoutReading)});
    }
    return table;
}

std::string tabSeparatedText(const StatisticsTable& table) {
    std::string text = table.summary + "\n";
    const auto addLine = [&text](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Tabs go only between cells, so no line starts or ends with a tab.
            text += (i == 0 ? "" : "\t") + cells[i];
        }
        text += "\n";
    };
    addLine(table.header);
    for (const auto& row : table.rows) {
        addLine(row);
    }
    return text;
}

std::string statisticsJson(const StretchStatistics& statistics) {
    // An empty span writes null for "from" and "to", but "seconds" is still written as given.
    const bool empty = statistics.span.empty();
    const ColumnUnits units = columnUnits(statistics.units);
    std::string channels;
    // Unlike the table, the JSON lists every channel, whatever the graph shows.
    for (const ChannelDescriptor& descriptor : kChannelDescriptors) {
        const Channel channel = descriptor.channel;
        const ChannelStatistics& s = statistics.channels[channel];
        const FigureTexts figures = figureTexts(channel, s, statistics.units);
        const std::string unit = columnUnit(units, channel);
        // Each channel but the first is preceded by a comma; a channel whose unit text is empty
        // gets null.
        channels += std::string(channels.empty() ? "" : ",") +
                    member(descriptor.jsonKey,
                           "{" + member("unit", unit.empty() ? kNull : jsonString(unit)) + "," +
                               member("readings", std::to_string(s.readings)) + "," +
                               member("withoutReading", std::to_string(s.withoutReading)) + "," +
                               member("min", orNull(figures.minimum)) + "," +
                               member("mean", orNull(figures.mean)) + "," +
                               member("max", orNull(figures.maximum)) + "," +
                               member("sd", orNull(figures.standardDeviation)) + "}");
    }
    return "{" + member("from", empty ? kNull : jsonString(isoTime(statistics.firstTime))) + "," +
           member("to", empty ? kNull : jsonString(isoTime(statistics.lastTime))) + "," +
           member("seconds", std::to_string(statistics.seconds)) + "," +
           member("samples", std::to_string(std::max(statistics.span.count, 0))) + "," +
           member("channels", "{" + channels + "}") + "}";
}

std::string durationText(std::int64_t seconds) {
    // Splits the seconds by integer division and remainder: 7263 gives 2 h, 1 min and 3 s.
    const std::int64_t days = seconds / kSecondsPerDay;
    const std::int64_t hours = seconds % kSecondsPerDay / kSecondsPerHour;
    const std::int64_t minutes = seconds % kSecondsPerHour / kSecondsPerMinute;
    const std::int64_t rest = seconds % kSecondsPerMinute;
    // Pads every field after the leading one to two digits, giving "2 h 01 min 03 s"; the leading
    // field is not padded.
    const auto two = [](std::int64_t value) {
        return (value < 10 ? "0" : "") + std::to_string(value);
    };
    // The largest nonzero unit leads, and every smaller unit follows even when it is zero: 3600
    // gives "1 h 00 min 00 s".
    if (days > 0) {
        return std::to_string(days) + " d " + two(hours) + " h " + two(minutes) + " min " +
               two(rest) + " s";
    }
    if (hours > 0) {
        return std::to_string(hours) + " h " + two(minutes) + " min " + two(rest) + " s";
    }
    if (minutes > 0) {
        return std::to_string(minutes) + " min " + two(rest) + " s";
    }
    return std::to_string(rest) + " s";
}

} // namespace quelm
