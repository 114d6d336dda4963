// quelm-cli info: what a data file holds, as one JSON object.

#include "cli/checked_output.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/reading_json.h"
#include "cli/saved_file_input.h"

#include "core/formats/data_file.h"

namespace quelm::cli {

namespace {

QString startText(const StartTimeParts& p) {
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                             p.minute, p.second);
}

// The data file's header as one JSON line on standard output.
int printInfo(const QString& file) {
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
    CheckedOutput output("info");
    if (!output.openStandardOutput() || !output.write(jsonLine(info)) || !output.finish()) {
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

ParsedCommand parseInfo(const QStringList& arguments) {
    CommandLine line("info",
                     "Prints what a data file holds as one JSON object. A file that is not a data "
                     "file prints its name and \"Invalid Format!\" on standard error, other "
                     "damage (such as where the file ends, or a start that is no date) its name "
                     "and what is wrong; both exit with status 1.");
    line.addArgument("FILE", "The data file (.RavDat).");
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    return ParsedCommand::ready([file = line.argument(0)] { return printInfo(file); });
}

} // namespace quelm::cli
