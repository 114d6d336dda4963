#include "core/formats/save_paths.h"

#include "core/common/local_time.h"
#include "core/formats/data_file.h"

#include <algorithm>
#include <cctype>

namespace quelm {

std::string defaultSaveName(std::int64_t now) {
    return formatLocalTime(now, kDefaultSaveNameFormat);
}

std::filesystem::path withDefaultExtension(const std::filesystem::path& path) {
    // The default name ends in seconds ("15.45.14"): digits after the last dot
    // are part of the name, not an extension, or the file would lose its type.
    const std::string extension = path.filename().extension().string();
    const bool digitsOnly =
        extension.size() > 1 && std::all_of(extension.begin() + 1, extension.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
    if (!extension.empty() && !digitsOnly) {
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
    if (text.ends_with(suffix)) {
        text.resize(text.size() - suffix.size());
    }
    std::filesystem::path exportPath(text);
    exportPath += kExportExtension;
    return exportPath;
}

} // namespace quelm
