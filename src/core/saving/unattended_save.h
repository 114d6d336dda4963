#pragma once
// Saving a recording when nobody can be asked where: in the first of several
// folders that takes it, under a name that is free there, so nothing the user
// recorded is lost and no file is ever replaced.

#include "core/common/recording.h"
#include "core/common/status.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quelm {

// Where the recording went, and why each folder tried before did not take it.
struct UnattendedSaveReport {
    std::filesystem::path savedAs;       // the data file written; empty when none was
    std::vector<std::string> passedOver; // one sentence per folder passed over, in order
};

// The names a save tries in one folder, in order, for attempt 1, 2, ... (at most
// kNamesPerFolder): a data file name; its export is named after it.
using CandidateNames =
    std::function<std::filesystem::path(const std::filesystem::path& folder, int attempt)>;
inline constexpr int kNamesPerFolder = 100;

// "name", then "name (2)", "name (3)" ... (before the extension).
CandidateNames copiesOf(const std::filesystem::path& fileName);

// Writes the data file and its export in the first of `folders` that takes both, under
// the first of `names` there that neither file has: the folder is made when missing, and a
// name another program takes while the files are written is left to it (the next is
// tried), so nothing is ever replaced. A folder that cannot be made or written is passed
// over with its reason. The failure names every folder's reason, the first folder's first.
Status saveInFirstFreePlace(const std::vector<std::filesystem::path>& folders,
                            const CandidateNames& names, const Recording& recording,
                            UnattendedSaveReport& report);
// The same under `fileName` and its copies.
Status saveInFirstFreePlace(const std::vector<std::filesystem::path>& folders,
                            const std::filesystem::path& fileName, const Recording& recording,
                            UnattendedSaveReport& report);

} // namespace quelm
