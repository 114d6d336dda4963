#pragma once
// Why a file operation failed, as words the user reads after "Could not save ...:".

#include <string>

namespace quelm {

// An errno value as a short lower-case cause ("the disk is full", "permission was denied").
std::string fileErrorCause(int error);

} // namespace quelm
