/*
 * Checks option text against limits taken from shared constants and turns it into values, building
 * each usage message from the same limits so that help and errors agree. Whole numbers go through
 * numberIn, whose refusal wholeNumber turns into a message. Sizes, channel lists, durations and
 * run seconds each have their own parser, and each failure is a Status failure that carries the
 * text shown to the user. The option builders only describe options; reading them is left to the
 * matching parser.
 */
#include "cli/option_values.h"

#include "core/common/channel_descriptors.h"
#include "core/realtime/recording_control.h"
#include "core/session/recording_files.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace quelm::cli {

namespace {

// 0 records until stopped.
constexpr int kFewestSamples = 0;
// With the int maximum as the top, --count takes any non-negative int; toInt's own failure on
// larger values is the real upper bound.
constexpr int kMostSamples = std::numeric_limits<int>::max();
// Ten years; the samples of any rate fit an int.
constexpr std::int64_t kLongestRecordingDays = 3650;

// A suffix letter and the seconds it stands for; recordingDuration looks for the letter at the end
// of the text.
struct DurationUnit {
    char letter;
    std::int64_t seconds;
};
constexpr DurationUnit kDurationUnits[] = {
    {'s', 1},
    {'m', 60},
    {'h', 60 * 60},
    {'d', 24 * 60 * 60},
};
// Index 3 is 'd' in the table above, so this stays the seconds of a day only while that order is
// kept.
constexpr std::int64_t kSecondsPerDay = kDurationUnits[3].seconds;
// Keeps the milliseconds of a run in range.
constexpr double kLongestRunSeconds = 365.0 * 24 * 3600;

QString channelNameList() {
    QStringList names;
    for (const ChannelGroupDescriptor& group : kChannelGroups) {
        names << group.commandLineName;
    }
    return names.join(", ");
}

// Wraps the message in a failure Status; every parser here reports its usage error through it.
Failure usage(const QString& message) {
    return Status::failure(message.toStdString());
}

// A whole number from `lowest` to `highest`, as every option reads one.
std::optional<int> numberIn(const QString& text, int lowest, int highest) {
    // toInt fails on non-numeric text and on values beyond int, so ok is false for both before the
    // range is checked.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

} // namespace

Result<int> wholeNumber(const QString& option, const QString& text, int lowest, int highest) {
    const std::optional<int> value = numberIn(text, lowest, highest);
    if (!value) {
        return usage(
            QString("%1 needs a whole number from %2 to %3.").arg(option).arg(lowest).arg(highest));
    }
    return *value;
}

// Example: with allowed {1, 2, 5} and text "3", the message is "--x takes one of 1, 2, 5." for an
// option named --x.
Result<int> listedNumber(const QString& option, const QString& text, std::span<const int> allowed) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
        return usage(QString("%1 takes one of %2.").arg(option, numberList(allowed)));
    }
    return value;
}

QString numberList(std::span<const int> numbers) {
    QStringList texts;
    for (int number : numbers) {
        texts << QString::number(number);
    }
    return texts.join(", ");
}

Result<QSize> pictureSize(const QString& option, const QString& text, QSize smallest,
                          int largestSide) {
    // Lowering first lets an upper-case X split too: "640X480" gives "640" and "480"; text without
    // exactly one x gives no width and no height.
    const QStringList sides = text.toLower().split('x');
    const std::optional<int> width =
        sides.size() == 2 ? numberIn(sides[0], smallest.width(), largestSide) : std::nullopt;
    const std::optional<int> height =
        sides.size() == 2 ? numberIn(sides[1], smallest.height(), largestSide) : std::nullopt;
    if (!width || !height) {
        // The largest side appears twice because width and height share one upper limit.
        return usage(QString("%1 takes WxH, from %2x%3 to %4x%4.")
                         .arg(option)
                         .arg(smallest.width())
                         .arg(smallest.height())
                         .arg(largestSide));
    }
    return QSize(*width, *height);
}

QCommandLineOption outputOption(const QString& description, const QString& valueName) {
    return QCommandLineOption(QStringList{"o", "output"}, description, valueName);
}

QCommandLineOption paperOption() {
    return QCommandLineOption("paper", "a4 or letter (default: the paper of the locale, else a4).",
                              "PAPER");
}

Result<ReportPaper> reportPaperNamed(const QString& name) {
    const QString lower = name.toLower();
    if (lower == "a4") {
        return ReportPaper::A4;
    }
    if (lower == "letter") {
        return ReportPaper::Letter;
    }
    return Status::failure(
        QString("Unknown paper '%1' (use a4 or letter).").arg(name).toStdString());
}

QCommandLineOption shownChannelsOption() {
    return QCommandLineOption("show",
                              "The channels drawn, comma-separated from " + channelNameList() +
                                  " (default: all).",
                              "CHANNELS");
}

Result<GraphChannels> shownChannels(const QString& list) {
    // Every group starts hidden, so only the listed ones are shown; a name given twice just sets
    // its group shown again.
    GraphChannels shown;
    for (const ChannelGroupDescriptor& group : kChannelGroups) {
        shown.setShown(group.group, false);
    }
    // split keeps empty parts, so "airt," yields an empty last item that fails the lookup below.
    for (const QString& item : list.split(',')) {
        // Names are compared trimmed and lowered, so " AirT " is read as "airt".
        const QString name = item.trimmed().toLower();
        const auto* group = std::find_if(
            std::begin(kChannelGroups), std::end(kChannelGroups),
            [&name](const ChannelGroupDescriptor& g) { return name == g.commandLineName; });
        if (group == std::end(kChannelGroups)) {
            // The message quotes the item as typed, before trimming.
            const QString what = item.isEmpty() ? "an empty name" : "'" + item + "'";
            return usage(QString("--show takes channel names from %1, separated by commas; %2 "
                                 "is none of them.")
                             .arg(channelNameList(), what));
        }
        shown.setShown(group->group, true);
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
    return QCommandLineOption(
        "count",
        QString("Samples to record, %1 for until stopped. More than %2 (what one data file "
                "holds), or %1, go on over numbered files as with --split %2.")
            .arg(kFewestSamples)
            .arg(RecordingFiles::kMostSamplesPerFile),
        "N");
}

Result<int> sampleCount(const QString& text) {
    return wholeNumber("--count", text, kFewestSamples, kMostSamples);
}

QCommandLineOption samplesPerFileOption() {
    return QCommandLineOption(
        "split",
        QString("Go on over numbered files FILE-0001.RavDat, FILE-0002.RavDat, ... of at most N "
                "samples each, %1 to %2.")
            .arg(RecordingFiles::kFewestSamplesPerFile)
            .arg(RecordingFiles::kMostSamplesPerFile),
        "N");
}

Result<int> samplesPerFile(const QString& text) {
    return wholeNumber("--split", text, RecordingFiles::kFewestSamplesPerFile,
                       RecordingFiles::kMostSamplesPerFile);
}

QCommandLineOption recordingDurationOption() {
    return QCommandLineOption("duration",
                              "How long to record: 90s, 45m, 8h or 7d (a plain number is "
                              "seconds), counted as the samples that cover it at the rate.",
                              "D");
}

Result<std::chrono::seconds> recordingDuration(const QString& text) {
    const std::int64_t longest = kLongestRecordingDays * kSecondsPerDay;
    const Failure wrong = usage(
        QString("--duration needs a time such as 90s, 45m, 8h or 7d (a plain number is seconds), "
                "from 1s to %1d.")
            .arg(kLongestRecordingDays));
    // Each unit is checked against the original text, so at most one letter is chopped; without a
    // suffix the unit stays seconds. Example: "45m" leaves "45" with 60 s, giving 2700 s.
    QString number = text;
    std::int64_t unitSeconds = kDurationUnits[0].seconds;
    for (const DurationUnit& unit : kDurationUnits) {
        if (text.endsWith(QChar(unit.letter))) {
            number.chop(1);
            unitSeconds = unit.seconds;
        }
    }
    // digitsOnly refuses signs, spaces and an empty number (the text "h" alone), so only plain
    // digits before the letter pass.
    const bool digitsOnly =
        !number.isEmpty() &&
        std::all_of(number.begin(), number.end(), [](QChar c) { return c >= '0' && c <= '9'; });
    bool ok = false;
    const std::int64_t count = number.toLongLong(&ok);
    // Comparing count with longest / unitSeconds, not count * unitSeconds with longest, keeps the
    // product from overflowing; with 'd' the count may be at most 3650.
    if (!digitsOnly || !ok || count < 1 || count > longest / unitSeconds) {
        return wrong;
    }
    return std::chrono::seconds(count * unitSeconds);
}

int samplesCovering(std::chrono::seconds duration, int rateSeconds) {
    // Ceiling division: 100 s at a rate of 30 gives (100 + 29) / 30 = 4 samples, covering 120 s;
    // the max turns a zero duration's 0 into 1.
    const std::int64_t samples = (duration.count() + rateSeconds - 1) / rateSeconds;
    return static_cast<int>(std::max<std::int64_t>(samples, 1));
}

QCommandLineOption runSecondsOption() {
    return QCommandLineOption("seconds", "Stop after S seconds.", "S");
}

Result<std::chrono::milliseconds> runDuration(const QString& text) {
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // isfinite refuses infinities and NaN; the upper bound of a year keeps the result at
    // 31,536,000,000 ms or less.
    if (!ok || !std::isfinite(seconds) || seconds <= 0.0 || seconds > kLongestRunSeconds) {
        return usage(QString("--seconds needs a number above 0 and at most %1.")
                         .arg(kLongestRunSeconds, 0, 'f', 0));
    }
    // Halves round away from zero, as they always have here (std::chrono::round would take
    // the even neighbour).
    const std::chrono::duration<double, std::milli> exact = std::chrono::duration<double>(seconds);
    return std::chrono::milliseconds(std::llround(exact.count()));
}

} // namespace quelm::cli
