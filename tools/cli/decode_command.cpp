// quelm-cli decode: replays receive events, one hex line each, through the decoder.

#include "cli/checked_output.h"
#include "cli/commands.h"
#include "cli/reading_json.h"
#include "cli/saved_file_input.h"

#include "core/meter/hex_line.h"
#include "core/session/live_session.h"

#include <QCommandLineParser>

#include <cstdio>
#include <optional>

namespace quelm::cli {

namespace {

constexpr int kLimitCount = 6;

// "HI1,HI2,HI3,LO1,LO2,LO3".
std::optional<AlarmLimits> parseLimits(const QString& text) {
    const QStringList parts = text.split(',');
    if (parts.size() != kLimitCount) {
        return std::nullopt;
    }
    float values[kLimitCount];
    for (int i = 0; i < kLimitCount; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toFloat(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    return AlarmLimits{values[0], values[1], values[2], values[3], values[4], values[5]};
}

} // namespace

int runDecode(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Decodes receive events, one per line in hexadecimal, as the program does, and prints "
        "one JSON object per event. Empty lines and lines starting with # are skipped.");
    parser.addPositionalArgument("decode", "The command.");
    parser.addPositionalArgument("FILE", "Input file; standard input when absent.", "[FILE]");
    const QCommandLineOption limitsOption(
        "limits", "The six alarm limits (default 140,940,5900,0,0,0).", "HI1,HI2,HI3,LO1,LO2,LO3");
    parser.addOption(limitsOption);
    if (!parseArguments(parser, arguments, "decode")) {
        return kExitUsage;
    }

    AlarmLimits limits;
    if (parser.isSet(limitsOption)) {
        const auto parsed = parseLimits(parser.value(limitsOption));
        if (!parsed) {
            std::fprintf(stderr,
                         "quelm-cli decode: --limits needs six numbers separated by commas\n");
            return kExitUsage;
        }
        limits = *parsed;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 2) {
        std::fprintf(stderr, "quelm-cli decode: at most one FILE\n");
        return kExitUsage;
    }
    CheckedInput input("decode");
    const bool opened =
        positional.size() == 2 ? input.openFile(positional[1]) : input.openStandardInput();
    if (!opened) {
        return kExitFailure;
    }

    // As the program reads the meter; nothing is recorded here.
    LiveSession session([limits] { return limits; }, nullptr);
    CheckedOutput output("decode");
    if (!output.openStandardOutput()) {
        return kExitFailure;
    }

    int lineNumber = 0;
    while (const auto raw = input.readLine()) {
        ++lineNumber;
        const QByteArray line = raw->trimmed();
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        const auto bytes = parseHexLine(std::string_view(line.constData(), line.size()));
        if (!bytes) {
            if (!output.finish()) {
                return kExitFailure;
            }
            std::fprintf(stderr, "quelm-cli decode: line %d is not hexadecimal byte pairs\n",
                         lineNumber);
            return kExitUsage;
        }
        const auto reading = session.reading().apply(*bytes, 0);
        const QJsonObject json = reading ? readingJson(reading.value(), session) : notFrameJson();
        if (!output.write(jsonLine(json))) {
            return kExitFailure;
        }
    }
    if (input.failed() || !output.finish()) {
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace quelm::cli
