// quelm-cli export: the text export of a data file, as Save writes it.

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/saved_file_input.h"

#include "core/files/atomic_file.h"
#include "core/files/save_paths.h"
#include "core/files/text_export.h"
#include "qt/common/filesystem_path_qt.h"

#include <cstdio>
#include <string_view>

namespace quelm::cli {

namespace {

// FILE's text export, written to `out`.
int exportFile(const QString& file, const std::filesystem::path& out) {
    const auto recording = readSavedFile(file);
    if (!recording) {
        return kExitFailure;
    }
    const std::vector<std::uint8_t> bytes = encodeTextExport(*recording);
    const Status written = replaceFileContents(
        out, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!written) {
        std::fprintf(stderr, "quelm-cli export: %s\n", written.reason().c_str());
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

int runExport(const QStringList& arguments) {
    CommandLine line("export",
                     "Writes the text export of a data file byte for byte as Save writes it "
                     "beside the data file: UTF-16LE with a byte order mark, tab-separated, CR LF. "
                     "Sample times are the stored start as local time plus the sample rate per "
                     "sample. A bad file exits with status 1 as for info.");
    line.addArgument("FILE", "The data file (.RavDat).");
    const QCommandLineOption outOption(
        QStringList{"o", "output"},
        "The export to write (default: FILE without a trailing .RavDat, then .csv).", "OUT");
    line.addOption(outOption);
    if (const auto end = line.parse(arguments)) {
        return *end;
    }
    const QString file = line.argument(0);
    return exportFile(file, line.isSet(outOption) ? toFilesystemPath(line.value(outOption))
                                                  : exportPathFor(toFilesystemPath(file)));
}

} // namespace quelm::cli
