/*
 * Counts committed samples against the target and the per-file limit, and names the current file
 * from the given path and its series number. The private constructor is reached only through
 * oneFile and numbered.
 */
#include "core/session/recording_files.h"

#include "core/saving/series_names.h"

#include <algorithm>

namespace quelm {

RecordingFiles::RecordingFiles(std::filesystem::path path, bool numbered, int samplesPerFile,
                               std::int64_t target, int firstNumber)
    : path_(std::move(path)), numbered_(numbered), samplesPerFile_(samplesPerFile), target_(target),
      number_(firstNumber) {}

RecordingFiles RecordingFiles::oneFile(std::filesystem::path dataPath, std::int64_t target) {
    return RecordingFiles(std::move(dataPath), false, kMostSamplesPerFile, target,
                          kSeriesFirstNumber);
}

RecordingFiles RecordingFiles::numbered(std::filesystem::path given, int samplesPerFile,
                                        std::int64_t target, int firstNumber) {
    // Out-of-range sizes are pulled in: 1 becomes 2.
    return RecordingFiles(std::move(given), true,
                          std::clamp(samplesPerFile, kFewestSamplesPerFile, kMostSamplesPerFile),
                          target, firstNumber);
}

bool RecordingFiles::fitsOneFile(std::int64_t target) {
    // A target of 0 (until stopped) never fits one file.
    return target > 0 && target <= kMostSamplesPerFile;
}

RecordingFiles::Next RecordingFiles::committed(int samplesInFile) {
    // Counted before the check, so with target 3 the third commit returns End.
    ++recorded_;
    if (targetReached()) {
        return Next::End;
    }
    // End wins over NextFile when the last sample also fills the file.
    return samplesInFile >= samplesPerFile_ ? Next::NextFile : Next::Record;
}

void RecordingFiles::nextFile() {
    ++number_;
}

void RecordingFiles::savedAsNumber(int number) {
    // The number never goes backward: at 5, saved as 7 gives 8; saved as 3 leaves 5.
    number_ = std::max(number_, number + 1);
}

std::filesystem::path RecordingFiles::current() const {
    return numbered_ ? seriesPartPath(path_, number_) : path_;
}

} // namespace quelm
