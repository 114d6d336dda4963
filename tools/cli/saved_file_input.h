#pragma once
// Reading a data file named on the command line, as the commands that take one share it.
// The name becomes a path through toFilesystemPath.

#include "core/common/recording.h"

#include <filesystem>

#include <QString>

#include <optional>

namespace quelm::cli {

// The recording, or nothing after printing on standard error what is wrong, naming the
// file: "FILE: Invalid Format!" for a wrong signature, else the reason.
std::optional<Recording> readSavedFile(const QString& path);

} // namespace quelm::cli
