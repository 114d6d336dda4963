/*
 * Turns a recording into its two files' bytes and writes them: writeRecordingFiles replaces both
 * files together, while writeNewRecordingFiles only creates new ones. SaveCommand::run asks for a
 * path, takes the snapshot only once a path is chosen, writes under the wait cursor, and sets
 * lastSaved_ only on success. runUnattended asks nothing and hands the default name and the
 * fallback places to saveInFirstFreePlace.
 */
#include "core/saving/save_command.h"

#include "core/common/file_error_text.h"
#include "core/common/value_format.h"
#include "core/formats/data_file.h"
#include "core/formats/save_paths.h"
#include "core/formats/text_export.h"
#include "core/storage/atomic_file.h"

#include <string_view>

namespace quelm {

namespace {

// The view points into the vector's storage, so it is valid only while the vector lives unchanged.
std::string_view asChars(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Clears the wait cursor however the save ends.
class WaitScope {
public:
    // The cursor is set on construction and cleared in the destructor, so an early return or an
    // exception still clears it.
    explicit WaitScope(SavePrompts& prompts) : prompts_(prompts) { prompts_.setWaiting(true); }
    ~WaitScope() { prompts_.setWaiting(false); }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    SavePrompts& prompts_;
};

} // namespace

std::string savedRecordingText(const SavedRecording& saved) {
    const int count = saved.sampleCount;
    // A count of 1 takes the singular, as in "Saved 1 sample to run.RavDat and run.csv".
    return "Saved " + fmt::printfInt("%d", count) + (count == 1 ? " sample" : " samples") + " to " +
           pathText(saved.dataFile.filename()) + " and " +
           pathText(exportPathFor(saved.dataFile).filename());
}

RecordingFileBytes::RecordingFileBytes(const Recording& recording)
    : data(encodeDataFile(recording)), textExport(encodeTextExport(recording)) {}

Status writeRecordingFiles(const std::filesystem::path& dataPath, const Recording& recording) {
    // The bytes are local to this call and outlive replaceFilesTogether, which is what keeps the
    // asChars views valid.
    const RecordingFileBytes bytes(recording);
    const FileReplacement files[] = {{exportPathFor(dataPath), asChars(bytes.textExport)},
                                     {dataPath, asChars(bytes.data)}};
    return replaceFilesTogether(files);
}

Result<NewFiles> writeNewRecordingFiles(const std::filesystem::path& dataPath,
                                        const RecordingFileBytes& bytes) {
    // The data file first: it is what a name is looked for by.
    const FileReplacement files[] = {{dataPath, asChars(bytes.data)},
                                     {exportPathFor(dataPath), asChars(bytes.textExport)}};
    return writeNewFilesTogether(files);
}

SaveCommand::SaveCommand(Snapshot recording, const SettingsFile& settings, SavePrompts& prompts,
                         Clock now)
    : recording_(std::move(recording)), settings_(settings), prompts_(prompts),
      now_(std::move(now)) {}

std::optional<std::filesystem::path> SaveCommand::askPath() {
    std::filesystem::path folder = settings_.folder();
    std::string name = defaultSaveName(now_());
    // Loops until the user cancels, picks a path that does not exist, or agrees to replace an
    // existing one.
    while (true) {
        const auto chosen = prompts_.choosePath(folder, name);
        if (!chosen) {
            return std::nullopt;
        }
        // The extension is added before the existence check, so the file checked is the one that
        // will be written.
        const std::filesystem::path path = withDefaultExtension(*chosen);
        std::error_code ignored;
        // If exists fails it returns false, so the path is accepted and the write reports the
        // error.
        if (!std::filesystem::exists(path, ignored) || prompts_.confirmReplace(path)) {
            return path;
        }
        // Refusing to replace goes back to the dialog, where the user left it.
        folder = path.parent_path();
        name = path.filename().string();
    }
}

Status SaveCommand::runUnattended(const UserFolders& user, UnattendedSaveReport& report) {
    const std::filesystem::path name = withDefaultExtension(defaultSaveName(now_()));
    return saveInFirstFreePlace(fallbackSavePlaces(settings_.folder(), user), name, recording_(),
                                report);
}

SaveResult SaveCommand::run() {
    // The settings folder is made before the dialog opens in it.
    settings_.ensureFolder();
    auto path = askPath();
    if (!path) {
        return SaveResult{std::nullopt};
    }
    Status saved = Status::success();
    int sampleCount = 0;
    {
        WaitScope wait(prompts_);
        const Recording recording = recording_();
        sampleCount = recording.sampleCount();
        saved = writeRecordingFiles(*path, recording);
    }
    if (!saved) {
        const std::string message = std::string(kSaveFailedMessage) + "\n\n" + saved.reason();
        prompts_.showFailure(message);
        return Status::failure(message);
    }
    // A cancel or a failure returns before this line and leaves the previous lastSaved_ unchanged.
    lastSaved_ = SavedRecording{*path, sampleCount};
    return SaveResult{std::move(path)};
}

} // namespace quelm
