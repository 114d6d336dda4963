/*
 * Builds and parses the names of numbered series parts, FILE-NNNN.RavDat and its export. It works
 * on the path's native text so that names keep their bytes. seriesPartOf and
 * seriesNumberAfterTaken both rely on numberInName, which accepts only the stem and dash, four to
 * nine digits and one of the two extensions. seriesNames combines them into the CandidateNames a
 * save tries: its own number first, then numbers after the highest already in the folder.
 */
#include "core/saving/series_names.h"

#include "core/formats/data_file.h"
#include "core/formats/save_paths.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace quelm {

namespace {

namespace fs = std::filesystem;

using NativeText = std::filesystem::path::string_type;
using NativeChar = NativeText::value_type;

// Above this many digits a number does not fit an int: no name of ours.
constexpr std::size_t kMostNumberDigits = 9;
constexpr int kDecimalBase = 10;

NativeText nativeOf(const std::string& ascii) {
    return std::filesystem::path(ascii).native();
}

// Built once and kept in a function-local static.
const NativeText& dataExtension() {
    static const NativeText extension = nativeOf(std::string(".") + kDataFileExtension);
    return extension;
}

NativeText withoutDataExtension(NativeText text) {
    if (text.ends_with(dataExtension())) {
        text.resize(text.size() - dataExtension().size());
    }
    return text;
}

// Pads to four digits but never truncates: 7 gives "0007", while 12345 stays "12345".
std::string paddedNumber(int number) {
    std::string digits = std::to_string(number);
    const auto width = static_cast<std::size_t>(kSeriesNumberDigits);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return digits;
}

// The number of "<stem>-NNNN.RavDat" or "<stem>-NNNN.csv"; 0 for any other name.
int numberInName(const NativeText& name, const NativeText& stemAndDash) {
    if (!name.starts_with(stemAndDash)) {
        return 0;
    }
    NativeText rest = name.substr(stemAndDash.size());
    bool hadExtension = false;
    // At most one extension is stripped: "0001.RavDat" loses ".RavDat" and is not tested against
    // the export extension afterwards.
    for (const NativeText& extension : {dataExtension(), nativeOf(kExportExtension)}) {
        if (!hadExtension && rest.ends_with(extension)) {
            rest.resize(rest.size() - extension.size());
            hadExtension = true;
        }
    }
    const bool digitsOnly = std::all_of(rest.begin(), rest.end(), [](NativeChar c) {
        return c >= NativeChar('0') && c <= NativeChar('9');
    });
    // For example, "run-12.csv" gives 0 (too few digits), "run-0012.csv" gives 12, and
    // "run-0000.RavDat" gives 0, which callers treat as no number.
    if (!hadExtension || !digitsOnly ||
        rest.size() < static_cast<std::size_t>(kSeriesNumberDigits) ||
        rest.size() > kMostNumberDigits) {
        return 0;
    }
    // With at most nine digits the largest value is 999999999, which fits an int.
    int number = 0;
    for (const NativeChar c : rest) {
        number = number * kDecimalBase + static_cast<int>(c - NativeChar('0'));
    }
    return number;
}

} // namespace

// A name like "run.RavDat" or "run" with number 3 gives "run-0003.RavDat"; any folder part of
// given is kept.
fs::path seriesPartPath(const fs::path& given, int number) {
    // Native text, so that a name in any bytes keeps them.
    fs::path path(withoutDataExtension(given.native()));
    path += "-" + paddedNumber(number) + "." + kDataFileExtension;
    return path;
}

int seriesNumberAfterTaken(const fs::path& given, const std::vector<fs::path>& names) {
    const NativeText stemAndDash = withoutDataExtension(given.filename().native()) + nativeOf("-");
    // Starts at 0, so a folder with no numbered parts gives 1.
    int highest = kSeriesFirstNumber - 1;
    for (const fs::path& name : names) {
        highest = std::max(highest, numberInName(name.filename().native(), stemAndDash));
    }
    return highest + 1;
}

std::optional<SeriesPart> seriesPartOf(const fs::path& dataFile) {
    const NativeText name = dataFile.filename().native();
    if (!name.ends_with(dataExtension())) {
        return std::nullopt;
    }
    // The last dash is used because the stem may contain dashes: "my-run-0002.RavDat" gives stem
    // my-run and number 2. A dash at position 0 would leave an empty stem.
    const std::size_t dash = name.rfind(NativeChar('-'));
    if (dash == NativeText::npos || dash == 0) {
        return std::nullopt;
    }
    const NativeText stemAndDash = name.substr(0, dash + 1);
    const int number = numberInName(name, stemAndDash);
    // Also rejects a part numbered 0000.
    if (number == 0) {
        return std::nullopt;
    }
    return SeriesPart{dataFile.parent_path() / fs::path(name.substr(0, dash)), number};
}

CandidateNames seriesNames(const fs::path& given, int number) {
    // Captured by value because the candidate function outlives this call. Attempt 1 returns the
    // part's own name without reading the folder.
    return [given, number](const fs::path& folder, int attempt) {
        if (attempt == 1) {
            return seriesPartPath(given.filename(), number);
        }
        std::vector<fs::path> names;
        std::error_code unreadable;
        // An unreadable folder stops the listing. The names read so far still count, and the
        // result is at least number + 1.
        for (fs::directory_iterator entry(folder, unreadable), end; !unreadable && entry != end;
             entry.increment(unreadable)) {
            names.push_back(entry->path().filename());
        }
        // The folder is listed again on every attempt after the first. For example, with number 3
        // and run-0005.csv in the folder, after = max(4, 6) = 6, so attempt 2 gives run-0006 and
        // attempt 3 gives run-0007.
        const int after = std::max(number + 1, seriesNumberAfterTaken(given, names));
        return seriesPartPath(given.filename(), after + attempt - 2);
    };
}

} // namespace quelm
