#pragma once
// Why a file operation failed, as words the user reads after "Could not save ...:".

#include <filesystem>
#include <string>

namespace quelm {

// An errno value as a short lower-case cause ("the disk is full", "permission was denied").
std::string fileErrorCause(int error);

// A path as UTF-8 text for a message, whatever the platform's own encoding.
std::string pathText(const std::filesystem::path& path);

} // namespace quelm
