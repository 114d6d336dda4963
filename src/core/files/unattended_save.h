#pragma once
// Saving a recording when nobody can be asked where: in the first of several
// folders that takes it, under a name that is free there, so nothing the user
// recorded is lost and no file is ever replaced.

#include "core/common/recording.h"
#include "core/common/status.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quelm {

// Where the recording went, and why each folder tried before did not take it.
struct UnattendedSaveReport {
    std::filesystem::path savedAs;       // the data file written; empty when none was
    std::vector<std::string> passedOver; // one sentence per folder passed over, in order
};

// Writes the data file and its export as `fileName` in the first of `folders`
// that takes both: the folder is made when missing, and the name gets " (2)",
// " (3)" ... before its extension while either file exists there. A folder
// that cannot be made or written is passed over with its reason. The failure
// names every folder's reason, the first folder's first.
Status saveInFirstFreePlace(const std::vector<std::filesystem::path>& folders,
                            const std::filesystem::path& fileName, const Recording& recording,
                            UnattendedSaveReport& report);

} // namespace quelm
