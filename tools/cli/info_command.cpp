// quelm-cli info: what a data file holds, or the statistics of its samples, as one JSON object.

#include "cli/checked_output.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/reading_json.h"
#include "cli/saved_file_input.h"

#include "core/common/iso_local_time.h"
#include "core/common/program_message.h"
#include "core/formats/data_file.h"
#include "core/formats/table_export.h"
#include "core/realtime/channel_statistics.h"
#include "core/realtime/statistics_text.h"

#include <optional>
#include <string>
#include <tuple>

namespace quelm::cli {

namespace {

// Zero-padded, with a space between date and time. Year 2026, month 3, day 6 at 9:05:07 gives
// "2026-03-06 09:05:07", unlike the T form that --from takes.
QString startText(const StartTimeParts& p) {
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                             p.minute, p.second);
}

// Opens, writes and finishes standard output for one line; any failing step stops the chain and
// gives false.
bool printLine(const QByteArray& line) {
    CheckedOutput output("info");
    return output.openStandardOutput() && output.write(line) && output.finish();
}

// The data file's header as one JSON line on standard output.
int printInfo(const QString& file) {
    // A file that readSavedFile cannot read gives status 1. Otherwise the header fields and the
    // sample count go out as one object.
    const auto recording = readSavedFile(file);
    if (!recording) {
        return kExitFailure;
    }
    const DisplayUnitState& units = recording->units;
    const QJsonObject info{
        {"signature", kDataFileSignature},
        {"sampleCount", recording->sampleCount()},
        {"tempInF", units.tempInF},
        {"velocityUnitIndex", units.velocityUnitIndex},
        {"start", startText(recording->start.parts)},
        {"sampleRate", recording->sampleRate},
        {"velocityFactor", number(units.velocityFactor)},
        {"tempUnitText", QString::fromLatin1(units.tempUnitText)},
        {"velocityUnitText", QString::fromLatin1(units.velocityUnitText)},
        {"yGain", recording->yAxis.yGain},
        {"yOffset", recording->yAxis.yOffset},
    };
    return printLine(jsonLine(info)) ? kExitOk : kExitFailure;
}

// --from and --to: the ends of the stretch, as the user typed them and as moments.
struct TimeBound {
    // typed is kept exactly as given, for messages; moment is what sample times are compared with.
    QString typed;
    CalendarTime moment = 0;
};

struct StatisticsRequest {
    QString file;
    std::optional<TimeBound> from;
    std::optional<TimeBound> to;
};

// Why no sample was taken in the stretch asked for, naming the file.
std::string emptyStretchText(const StatisticsRequest& request, const Recording& recording) {
    const std::string file = request.file.toStdString();
    // The file with no samples is handled first, which also keeps sampleCount() - 1 from being
    // used as an index below when there are none.
    if (recording.sampleCount() == 0) {
        return file + " holds no sample";
    }
    // An absent bound reads "its start" or "its end", as in "f.RavDat: no sample was taken from
    // 2026-12-06T16:00:00 to its end; its samples run from …", followed by the first and last
    // sample times.
    const std::string from = request.from ? request.from->typed.toStdString() : "its start";
    const std::string to = request.to ? request.to->typed.toStdString() : "its end";
    return file + ": no sample was taken from " + from + " to " + to + "; its samples run from " +
           isoSampleTime(recording, 0) + " to " +
           isoSampleTime(recording, static_cast<std::size_t>(recording.sampleCount() - 1));
}

// The statistics of the samples from --from to --to as one JSON line on standard output.
int printStatistics(const StatisticsRequest& request) {
    const auto recording = readSavedFile(request.file);
    if (!recording) {
        return kExitFailure;
    }
    // An absent bound becomes nullopt, which samplesBetween takes as an open end.
    const auto momentOf = [](const std::optional<TimeBound>& bound) {
        return bound ? std::optional<CalendarTime>(bound->moment) : std::nullopt;
    };
    const SampleSpan span =
        samplesBetween(*recording, momentOf(request.from), momentOf(request.to));
    // An empty stretch is not a usage error, because the arguments were valid, so the status is 1.
    if (span.empty()) {
        printMessage(kProgramName, "info", emptyStretchText(request, *recording));
        return kExitFailure;
    }
    // statisticsJson gives the object alone, and the added newline makes it a line.
    const std::string json = statisticsJson(stretchStatistics(*recording, span)) + "\n";
    return printLine(QByteArray::fromStdString(json)) ? kExitOk : kExitFailure;
}

class InfoOptions {
public:
    explicit InfoOptions(CommandLine& line) {
        line.addArgument("FILE", "The data file (.RavDat).");
        for (const QCommandLineOption* option : {&stats_, &from_, &to_}) {
            line.addOption(*option);
        }
    }

    bool statistics(const CommandLine& line) const { return line.isSet(stats_); }

    // Called only when --stats is set. FILE is argument 0 and required, so it is present once
    // parse has succeeded.
    Result<StatisticsRequest> read(const CommandLine& line) const {
        StatisticsRequest request;
        request.file = line.argument(0);
        // Both bounds go through the same steps. Unset ones are skipped, set ones are read as ISO
        // local times, and a failure is prefixed with the option's name, as in "--from: reason.".
        for (const auto& [option, name, bound] :
             {std::tuple{&from_, "--from", &request.from}, std::tuple{&to_, "--to", &request.to}}) {
            if (!line.isSet(*option)) {
                continue;
            }
            const QString typed = line.value(*option);
            const Result<CalendarTime> moment = momentOfIsoLocalTime(typed.toStdString());
            if (!moment) {
                return Status::failure(std::string(name) + ": " + moment.status().reason() + ".");
            }
            *bound = TimeBound{typed, moment.value()};
        }
        // Equal bounds are allowed and select the samples at that one moment; only a --from
        // strictly after --to is refused.
        if (request.from && request.to && request.from->moment > request.to->moment) {
            return Status::failure("--from " + request.from->typed.toStdString() +
                                   " comes after --to " + request.to->typed.toStdString() + ".");
        }
        return request;
    }

    // --from and --to only narrow the statistics.
    Status timesWithoutStatistics(const CommandLine& line) const {
        // This is checked before any time is read, so --from without --stats is refused even when
        // its time is malformed.
        if (!line.isSet(stats_) && (line.isSet(from_) || line.isSet(to_))) {
            return Status::failure("--from and --to need --stats.");
        }
        return Status::success();
    }

private:
    QCommandLineOption stats_{
        "stats",
        "Print the statistics of the samples instead: per channel the lowest, mean and highest "
        "reading and their sample standard deviation (n - 1) in the recording's units, with "
        "the number of readings and of samples without one, and the samples' time span."};
    QCommandLineOption from_{"from",
                             "With --stats, only the samples taken at T or later: a local time "
                             "as the CSV export writes it, such as 2026-12-06T15:45:18.",
                             "T"};
    QCommandLineOption to_{"to", "With --stats, only the samples taken at T or earlier.", "T"};
};

} // namespace

ParsedCommand parseInfo(const QStringList& arguments) {
    CommandLine line("info",
                     "Prints what a data file holds as one JSON object. A file that is not a data "
                     "file prints its name and \"Invalid Format!\" on standard error, other "
                     "damage (such as where the file ends, or a start that is no date) its name "
                     "and what is wrong; both exit with status 1. With --stats, a stretch that "
                     "holds no sample says so and exits with status 1.");
    const InfoOptions options(line);
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    if (const Status alone = options.timesWithoutStatistics(line); !alone) {
        return ParsedCommand::ended(line.usageError(alone));
    }
    // Without --stats the times are never parsed and the work needs only FILE; the request with
    // bounds is built only for statistics.
    if (!options.statistics(line)) {
        return ParsedCommand::ready([file = line.argument(0)] { return printInfo(file); });
    }
    const Result<StatisticsRequest> request = options.read(line);
    if (!request) {
        return ParsedCommand::ended(line.usageError(request.status()));
    }
    return ParsedCommand::ready([request = request.value()] { return printStatistics(request); });
}

} // namespace quelm::cli
