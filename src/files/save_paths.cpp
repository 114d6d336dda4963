/*
 * Builds file names for saving: a default name from the local time, the data extension added to a
 * name that has none, and an export name that swaps a trailing data extension for the export one.
 */
#include "files/save_paths.h"

#include "common/local_time.h"
#include "files/data_file.h"

namespace quelm {

std::string defaultSaveName(std::int64_t now) {
    return formatLocalTime(now, kDefaultSaveNameFormat);
}

std::filesystem::path withDefaultExtension(const std::filesystem::path& path) {
    // Only the last component is checked: "runs.v2/data" gains the data extension, while
    // "data.old" is returned unchanged.
    if (path.filename().has_extension()) {
        return path;
    }
    std::filesystem::path withExtension = path;
    withExtension += std::string(".") + kDataFileExtension;
    return withExtension;
}

std::filesystem::path exportPathFor(const std::filesystem::path& dataPath) {
    // Native strings, so names outside the 8-bit range survive on every system.
    const auto suffix = std::filesystem::path(std::string(".") + kDataFileExtension).native();
    auto text = dataPath.native();
    // A name without the data suffix keeps all of its text and only gains the export extension.
    if (text.ends_with(suffix)) {
        text.resize(text.size() - suffix.size());
    }
    std::filesystem::path exportPath(text);
    exportPath += kExportExtension;
    return exportPath;
}

} // namespace quelm
