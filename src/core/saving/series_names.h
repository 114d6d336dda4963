#pragma once
// The names of a recording kept over numbered files: FILE-0001.RavDat, FILE-0002.RavDat, ...
// (FILE as given, less its ".RavDat"), each with its export. `quelm-cli record --split`
// names its files so, and recovery gives a journal of such a file its place in the series.

#include "core/saving/unattended_save.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace quelm {

// FILE-0001 to FILE-9999 sort by their names; later numbers take more digits.
inline constexpr int kSeriesNumberDigits = 4;
inline constexpr int kSeriesFirstNumber = 1;

// FILE-NNNN.RavDat, with FILE the name `given` less its ".RavDat".
std::filesystem::path seriesPartPath(const std::filesystem::path& given, int number);

// The number after the highest among the numbered data files and exports of `given` in
// `names` (file names in one folder); kSeriesFirstNumber when there are none. A recording
// started again (a restarted service) goes on after the files of the earlier one instead of
// replacing them.
int seriesNumberAfterTaken(const std::filesystem::path& given,
                           const std::vector<std::filesystem::path>& names);

// A numbered data file's place in its series: FILE (with its folder) and the number.
struct SeriesPart {
    std::filesystem::path given;
    int number = 0;
};
// The place of `dataFile` when its name is FILE-NNNN.RavDat; nothing otherwise.
std::optional<SeriesPart> seriesPartOf(const std::filesystem::path& dataFile);

// The names a save of part `number` of `given` tries in a folder: its own name first, then,
// when that is taken, the numbers after every part the folder holds, so the series stays in
// the order it was recorded in wherever its files land.
CandidateNames seriesNames(const std::filesystem::path& given, int number);

} // namespace quelm
