#pragma once
// The names Save chooses: the default file name, the default extension and
// the export's path beside the data file.

#include <cstdint>
#include <filesystem>
#include <string>

namespace quelm {

inline constexpr const char* kDefaultSaveNameFormat = "%y-%m-%d %H.%M.%S";
inline constexpr const char* kExportExtension = ".csv";

// The current local time as "%y-%m-%d %H.%M.%S", e.g. "26-12-06 15.45.14".
std::string defaultSaveName(std::int64_t now);

// ".RavDat" appended when the file name has no extension of its own; digits
// after the last dot, as in the default name, are not an extension.
std::filesystem::path withDefaultExtension(const std::filesystem::path& path);

// The data file path without a trailing ".RavDat", then ".csv".
std::filesystem::path exportPathFor(const std::filesystem::path& dataPath);

} // namespace quelm
