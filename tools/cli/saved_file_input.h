#pragma once
// Reading a data file named on the command line, as the commands that take one share it.
// The name becomes a path through toFilesystemPath.

#include "core/common/logger_record.h"

#include <filesystem>

#include <QString>

#include <memory>

namespace quelm::cli {

// The record, or nothing after printing on standard error what is wrong:
// "Invalid Format!" alone for a wrong signature, else the reason.
std::unique_ptr<LoggerRecord> readSavedFile(const QString& path);

} // namespace quelm::cli
