#include "cli/saved_file_input.h"

#include "cli/checked_output.h"
#include "cli/commands.h"

#include "core/files/data_file.h"
#include "qt/common/filesystem_path_qt.h"

#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>

namespace quelm::cli {

std::optional<Recording> readSavedFile(const QString& path) {
    Result<Recording> read = readDataFile(toFilesystemPath(path));
    if (!read) {
        std::fprintf(stderr, "%s\n", read.reason().c_str());
        return std::nullopt;
    }
    return std::move(read.value());
}

bool parseArguments(QCommandLineParser& parser, const QStringList& arguments, const char* command) {
    const QCommandLineOption help = parser.addHelpOption();
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "quelm-cli %s: %s\n", command, qPrintable(parser.errorText()));
        return false;
    }
    if (parser.isSet(help)) {
        // As QCommandLineParser::showHelp() ends the process, but with the write checked.
        CheckedOutput output(command);
        const bool written = output.openStandardOutput() &&
                             output.write(parser.helpText().toLocal8Bit()) && output.finish();
        std::exit(written ? kExitOk : kExitFailure);
    }
    return true;
}

} // namespace quelm::cli
