#pragma once
// Saving one finished file of a recording that nobody is asked about (`quelm-cli record`):
// under the name it is meant for when that folder takes it, otherwise in the first of its
// fallback places, never over a file it did not find at its start.

#include "core/common/recording.h"
#include "core/common/status.h"
#include "core/saving/unattended_save.h"

#include <filesystem>
#include <vector>

namespace quelm {

struct RecordingFileSave {
    // The data file the recording is meant for.
    std::filesystem::path meant;
    // It stood there when the recording began and the user named it: it is replaced. Any
    // other name is only ever claimed while free (writeNewFilesTogether).
    bool mayReplace = false;
    // The names tried in each place when `meant` is not replaced; the first is its own.
    CandidateNames names;
    // The folder of `meant` first, then the places a save falls back to.
    std::vector<std::filesystem::path> places;
};

struct SavedRecordingFile {
    Status status = Status::success();
    // Where it went (savedAs), and why each place before did not take it.
    UnattendedSaveReport report;
};

SavedRecordingFile saveRecordingFile(const RecordingFileSave& save, const Recording& recording);

} // namespace quelm
