#pragma once
// The data files a recording goes to. Most recordings fit one file, FILE. A longer one (an
// unattended log of hours or days) goes on over numbered files FILE-0001.RavDat,
// FILE-0002.RavDat, ... (FILE as given, less its ".RavDat"), each of at most a set number of
// samples. After each committed sample this says whether the recording goes on, its file is
// full, or it is done; whoever records saves each file with its export beside it as Save
// does, then lets the store start afresh for the next (RecordingControl::continueInFreshStore).

#include "core/realtime/live_sample_store.h"
#include "core/saving/series_names.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace quelm {

class RecordingFiles {
public:
    // At most what the live store holds; at least two samples, the fewest that draw a line.
    static constexpr int kFewestSamplesPerFile = 2;
    static constexpr int kMostSamplesPerFile = kMostRecordedSamples;

    // `target` samples (1 to kMostSamplesPerFile) saved as `dataPath`.
    static RecordingFiles oneFile(std::filesystem::path dataPath, std::int64_t target);
    // `target` samples, 0 for until stopped, over numbered files of at most `samplesPerFile`
    // (kFewestSamplesPerFile to kMostSamplesPerFile), the first numbered `firstNumber`.
    static RecordingFiles numbered(std::filesystem::path given, int samplesPerFile,
                                   std::int64_t target, int firstNumber);

    // Whether a recording of `target` samples (0: until stopped) fits one file.
    static bool fitsOneFile(std::int64_t target);

    enum class Next {
        Record,   // the recording goes on in the current file
        NextFile, // the current file is full: save it, the next sample goes to the next file
        End,      // the target is reached: save the current file and end
    };
    // After each committed sample, with the samples the current file holds now.
    Next committed(int samplesInFile);
    // The current file was saved (full, or the meter went away): the next go to the next.
    void nextFile();
    // A numbered file was saved as part `number` (its own was taken): the series goes on
    // after it.
    void savedAsNumber(int number);

    bool isNumbered() const { return numbered_; }
    // FILE as given; for numbered files the series' name (series_names.h).
    const std::filesystem::path& given() const { return path_; }
    // The number of the current numbered file.
    int number() const { return number_; }
    // The data file the samples go to now.
    std::filesystem::path current() const;
    // Samples committed over all files.
    std::int64_t recorded() const { return recorded_; }
    // 0 for until stopped.
    std::int64_t target() const { return target_; }
    bool targetReached() const { return target_ > 0 && recorded_ >= target_; }

private:
    RecordingFiles(std::filesystem::path path, bool numbered, int samplesPerFile,
                   std::int64_t target, int firstNumber);

    std::filesystem::path path_; // FILE itself, or as given for numbered files
    bool numbered_;
    int samplesPerFile_;
    std::int64_t target_;
    int number_;
    std::int64_t recorded_ = 0;
};

} // namespace quelm
