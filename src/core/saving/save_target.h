#pragma once
// Whether a recording can be saved at a path, asked before anything is recorded,
// so that a long recording is not made only to be refused at the end.

#include "core/common/status.h"

#include <filesystem>

namespace quelm {

// Checks the data file `dataPath` and its export beside it: the folder exists and
// may be written, neither name is a folder or anything but a file, and a file
// already there may be replaced. Links are followed as Save follows them. Success
// promises nothing about space: a full disk shows only when the files are written.
Status checkSaveTarget(const std::filesystem::path& dataPath);

} // namespace quelm
