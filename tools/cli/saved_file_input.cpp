/*
 * Reads a data file named on the command line into a Recording; on failure it prints the reader's
 * reason on standard error and returns nothing.
 */
#include "cli/saved_file_input.h"

#include "core/formats/data_file.h"
#include "qt/common/filesystem_path_qt.h"

#include <cstdio>

namespace quelm::cli {

std::optional<Recording> readSavedFile(const QString& path) {
    Result<Recording> read = readDataFileNamingIt(toFilesystemPath(path));
    if (!read) {
        std::fprintf(stderr, "%s\n", read.reason().c_str());
        return std::nullopt;
    }
    // The recording is moved out of the Result rather than copied.
    return std::move(read.value());
}

} // namespace quelm::cli
