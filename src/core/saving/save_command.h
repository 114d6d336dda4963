#pragma once
// Save: asks for a path, then writes the live recording as a data file and,
// beside it, as its text export. Both files are written to temporary files in
// the target folder and renamed into place only when both are complete, so a
// failed save leaves both old files as they were, never an empty, half-written
// or mismatched one; the user is told why a save failed.

#include "core/common/recording.h"
#include "core/common/status.h"
#include "core/saving/fallback_save_places.h"
#include "core/saving/unattended_save.h"
#include "core/settings/settings_file.h"
#include "core/storage/atomic_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quelm {

// What Save did: the data file it wrote (its export beside it), or nothing when the
// user cancelled. A failure carries the message the user was shown.
using SaveResult = Result<std::optional<std::filesystem::path>>;

// First line of the message shown when a save failed; the reason follows.
inline constexpr const char* kSaveFailedMessage = "The recording was not saved.";

// What a save wrote: the data file (its export beside it) and how many samples.
struct SavedRecording {
    std::filesystem::path dataFile;
    int sampleCount = 0;
};

// "Saved 120 samples to run.RavDat and run.csv": both file names, for the status bar.
std::string savedRecordingText(const SavedRecording& saved);

// What Save asks of the user: dialogs on screen, scripted answers in tests.
class SavePrompts {
public:
    virtual ~SavePrompts() = default;
    // The Save dialog, starting in `folder` with `name`; nothing when cancelled.
    virtual std::optional<std::filesystem::path> choosePath(const std::filesystem::path& folder,
                                                            const std::string& name) = 0;
    // Whether the existing file at `path` may be replaced.
    virtual bool confirmReplace(const std::filesystem::path& path) = 0;
    // The wait cursor while the files are written.
    virtual void setWaiting(bool waiting) = 0;
    virtual void showFailure(const std::string& message) = 0;
};

// A recording's two files as bytes, made once for however many names a save tries.
struct RecordingFileBytes {
    explicit RecordingFileBytes(const Recording& recording);
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> textExport;
};

// Writes the export and the data file, replacing both whole or neither.
Status writeRecordingFiles(const std::filesystem::path& dataPath, const Recording& recording);
// Writes them as new files, never over anything (writeNewFilesTogether): Taken when either
// name has a file, or gets one while they are written, and then neither is left.
Result<NewFiles> writeNewRecordingFiles(const std::filesystem::path& dataPath,
                                        const RecordingFileBytes& bytes);

class SaveCommand {
public:
    // Whole seconds since 1970.
    using Clock = std::function<std::int64_t()>;

    // The recording as it stands, taken once a path is chosen.
    using Snapshot = std::function<Recording()>;

    SaveCommand(Snapshot recording, const SettingsFile& settings, SavePrompts& prompts, Clock now);

    // The whole command; the recording is taken as it stands once a path is chosen.
    SaveResult run();
    // What the last run that wrote the files wrote; nothing before the first.
    const std::optional<SavedRecording>& lastSaved() const { return lastSaved_; }

    // Save with nobody to ask (the program was told to stop): the default name in
    // the settings folder or, when that cannot take it, in the first of the user's
    // other folders that does (fallback_save_places.h); never over an existing file.
    // `report` tells where, and why the folders before did not take it.
    Status runUnattended(const UserFolders& user, UnattendedSaveReport& report);

private:
    // The chosen path with the default extension, once replacing it is agreed.
    std::optional<std::filesystem::path> askPath();

    Snapshot recording_;
    const SettingsFile& settings_;
    SavePrompts& prompts_;
    Clock now_;
    std::optional<SavedRecording> lastSaved_;
};

} // namespace quelm
