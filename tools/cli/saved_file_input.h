#pragma once
// What the commands share: reading a data file named on the command line and
// parsing their own arguments. Arguments become paths through toFilesystemPath.

#include "core/common/recording.h"

#include <filesystem>

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace quelm::cli {

// The recording, or nothing after printing on standard error what is wrong:
// "Invalid Format!" alone for a wrong signature, else the reason.
std::optional<Recording> readSavedFile(const QString& path);

// Parses the command's own arguments. On a usage error prints it with the
// command's name and returns false; --help prints the help and ends the process,
// with status 1 when standard output cannot take it.
bool parseArguments(QCommandLineParser& parser, const QStringList& arguments, const char* command);

} // namespace quelm::cli
