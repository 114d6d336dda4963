// quelm-cli decode: replays receive events, one hex line each, through the decoder.

#include "cli/checked_output.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/decode_line.h"

#include "core/common/program_message.h"
#include "core/session/live_session.h"

#include <QStringList>

#include <array>
#include <optional>
#include <string>

namespace quelm::cli {

namespace {

// The six limits in the order --limits takes them.
constexpr std::array<float AlarmLimits::*, 6> kLimitOrder = {
    &AlarmLimits::airTHigh, &AlarmLimits::irTHigh, &AlarmLimits::airVHigh,
    &AlarmLimits::airTLow,  &AlarmLimits::irTLow,  &AlarmLimits::airVLow,
};

// Joins the six limits with commas in kLimitOrder's order, which is the form and order parseLimits
// reads, so the default shown in the --limits help can be typed back as it is.
QString limitsText(const AlarmLimits& limits) {
    QStringList values;
    for (float AlarmLimits::*limit : kLimitOrder) {
        values << QString::number(limits.*limit);
    }
    return values.join(',');
}

// Takes exactly six comma-separated parts, each trimmed and read as a float into the field at that
// position in kLimitOrder. "40, 50,10,0,0,0" sets airTHigh to 40 and airVLow to 0. "40,50" is
// refused, and so is an empty value, which splits into one empty part.
Result<AlarmLimits> parseLimits(const QString& text) {
    const QStringList parts = text.split(',');
    const Status refused = Status::failure("--limits needs six numbers separated by commas.");
    if (parts.size() != qsizetype(kLimitOrder.size())) {
        return refused;
    }
    AlarmLimits limits;
    for (std::size_t i = 0; i < kLimitOrder.size(); ++i) {
        bool ok = false;
        limits.*kLimitOrder[i] = parts[qsizetype(i)].trimmed().toFloat(&ok);
        if (!ok) {
            return refused;
        }
    }
    return limits;
}

struct DecodeRequest {
    AlarmLimits limits;
    std::optional<QString> file; // standard input when absent
};

class DecodeOptions {
public:
    // Adds FILE and --limits to the line. This has to happen before CommandLine::parse, so
    // parseDecode builds the options first; read later asks the line about these same option
    // objects.
    explicit DecodeOptions(CommandLine& line) {
        line.addArgument("FILE", "Input file; standard input when absent.",
                         CommandLine::Presence::Optional);
        line.addOption(limits_);
    }

    Result<DecodeRequest> read(const CommandLine& line) const {
        DecodeRequest request;
        // argumentCount, not an empty string, tells that FILE was left out, and an absent FILE
        // means standard input.
        if (line.argumentCount() > 0) {
            request.file = line.argument(0);
        }
        if (line.isSet(limits_)) {
            const Result<AlarmLimits> limits = parseLimits(line.value(limits_));
            if (!limits) {
                return limits.status();
            }
            request.limits = limits.value();
        }
        return request;
    }

private:
    QCommandLineOption limits_{"limits",
                               "The six alarm limits (default " + limitsText(AlarmLimits{}) + ").",
                               "HI1,HI2,HI3,LO1,LO2,LO3"};
};

// Every event of `input` through the session, one JSON line each.
int decodeLines(CheckedInput& input, LiveSession& session) {
    CheckedOutput output("decode");
    if (!output.openStandardOutput()) {
        return kExitFailure;
    }
    // Counts every line read, blank and # lines included, so a message gives the line's place in
    // the input.
    int lineNumber = 0;
    while (const auto raw = input.readLine()) {
        ++lineNumber;
        const DecodedLine decoded = decodeLine(*raw, session);
        if (decoded.kind == DecodedLine::Kind::NotHex) {
            if (!output.finish()) {
                return kExitFailure;
            }
            printMessage(kProgramName, "decode",
                         "line " + std::to_string(lineNumber) + " is not hexadecimal byte pairs");
            return kExitUsage;
        }
        // Skipped lines print nothing, and each event prints one line.
        if (decoded.kind == DecodedLine::Kind::Event && !output.write(decoded.json)) {
            return kExitFailure;
        }
    }
    // The status is 1 when reading the input failed or standard output could not be finished.
    return input.failed() || !output.finish() ? kExitFailure : kExitOk;
}

int decode(const DecodeRequest& request) {
    CheckedInput input("decode");
    const bool opened = request.file ? input.openFile(*request.file) : input.openStandardInput();
    if (!opened) {
        return kExitFailure;
    }
    // As the program reads the meter; nothing is recorded here.
    LiveSession session([limits = request.limits] { return limits; }, nullptr);
    // One session serves all lines, so decoder state carries from one event to the next, and its
    // limits are the request's copy held by the lambda.
    return decodeLines(input, session);
}

} // namespace

// Parses and checks the whole line now. The returned work holds a copy of the request and opens
// the input only when run, so a usage error touches no file.
ParsedCommand parseDecode(const QStringList& arguments) {
    CommandLine line("decode",
                     "Decodes receive events, one per line in hexadecimal, as the program does, "
                     "and prints one JSON object per event. Empty lines and lines starting with # "
                     "are skipped.");
    const DecodeOptions options(line);
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    const Result<DecodeRequest> request = options.read(line);
    if (!request) {
        return ParsedCommand::ended(line.usageError(request.status()));
    }
    return ParsedCommand::ready([request = request.value()] { return decode(request); });
}

} // namespace quelm::cli
