#include "cli/saved_file_input.h"

#include "core/files/data_file.h"
#include "qt/common/filesystem_path_qt.h"

#include <cstdio>

namespace quelm::cli {

std::optional<Recording> readSavedFile(const QString& path) {
    Recording recording;
    const DataFileReadResult result = readDataFile(toFilesystemPath(path), recording);
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", result.reason().c_str());
        return std::nullopt;
    }
    return recording;
}

} // namespace quelm::cli
