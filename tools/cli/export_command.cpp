// quelm-cli export: the text export of a data file, as Save writes it.

#include "cli/commands.h"
#include "cli/saved_file_input.h"

#include "core/files/atomic_file.h"
#include "core/files/save_paths.h"
#include "core/files/text_export.h"
#include "qt/common/filesystem_path_qt.h"

#include <QCommandLineParser>

#include <cstdio>
#include <string_view>

namespace quelm::cli {

int runExport(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Writes the text export of a data file byte for byte as Save writes it beside the data "
        "file: UTF-16LE with a byte order mark, tab-separated, CR LF. Sample times are the "
        "stored start as local time plus the sample rate per sample. A bad file exits with "
        "status 1 as for info.");
    parser.addPositionalArgument("export", "The command.");
    parser.addPositionalArgument("FILE", "The data file (.RavDat).");
    const QCommandLineOption outOption(
        QStringList{"o", "output"},
        "The export to write (default: FILE without a trailing .RavDat, then .csv).", "OUT");
    parser.addOption(outOption);
    if (!parseArguments(parser, arguments, "export")) {
        return kExitUsage;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) {
        std::fprintf(stderr, "quelm-cli export: give one FILE\n");
        return kExitUsage;
    }
    const auto recording = readSavedFile(positional[1]);
    if (!recording) {
        return kExitFailure;
    }
    const std::filesystem::path out = parser.isSet(outOption)
                                          ? toFilesystemPath(parser.value(outOption))
                                          : exportPathFor(toFilesystemPath(positional[1]));
    const std::vector<std::uint8_t> bytes = encodeTextExport(*recording);
    const Status written = replaceFileContents(
        out, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!written) {
        std::fprintf(stderr, "quelm-cli export: %s\n", written.reason().c_str());
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace quelm::cli
