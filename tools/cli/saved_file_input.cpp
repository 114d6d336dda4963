#include "cli/saved_file_input.h"

#include "core/files/data_file.h"
#include "qt/common/filesystem_path_qt.h"

#include <cstdio>

namespace quelm::cli {

std::unique_ptr<LoggerRecord> readSavedFile(const QString& path) {
    auto record = std::make_unique<LoggerRecord>();
    const DataFileReadResult result = readDataFile(toFilesystemPath(path), *record);
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", result.reason().c_str());
        return nullptr;
    }
    return record;
}

} // namespace quelm::cli
