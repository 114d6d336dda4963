/*
 * Runs File > Export. The dialog is shown again until the user cancels, a refusal ends the
 * command, or the chosen target is free or the user agrees to replace it. The typed name is
 * checked first. exportTargetFor then settles the real path and format, and refuseDataFileTarget
 * checks that path, so the file looked into is the one that would be written. Every refusal or
 * failure goes through told(), so the text the user sees is also the failure returned. The
 * recording is taken only once a target is settled.
 */
#include "core/saving/table_export_command.h"

#include "core/common/file_error_text.h"
#include "core/common/value_format.h"
#include "core/formats/data_file.h"
#include "core/formats/file_filter.h"
#include "core/storage/atomic_file.h"
#include "core/storage/regular_file_read.h"

#include <cstdint>
#include <span>
#include <system_error>

namespace quelm {

namespace {

// Appended to a data file's stem by exportNameFor.
constexpr const char* kExportNameTail = " export";
// Enough of a file to see whether it starts as a data file.
constexpr std::uintmax_t kLargestFileLookedInto = std::uintmax_t{64} * 1024 * 1024;

const char* formatName(TableExportFormat format) {
    return format == TableExportFormat::Json ? "JSON" : "CSV";
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    // With the error_code overload, a target that does not exist yet, or cannot be compared, gives
    // false instead of throwing.
    return std::filesystem::equivalent(a, b, error);
}

// Whether the file at `path` starts as a data file. A file that cannot be read is not
// looked into: the write that follows says why it fails, if it does.
bool startsAsDataFile(const std::filesystem::path& path) {
    const FileRead file = readRegularFile(path, kLargestFileLookedInto);
    // A missing or unreadable file gives false here, so a new name passes this check.
    return file.ok() &&
           startsWithDataFileSignature(std::span(
               reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()));
}

// The message is kExportFailedMessage, a blank line, then the reason.
Failure told(ExportPrompts& prompts, const std::string& reason) {
    const std::string message = std::string(kExportFailedMessage) + "\n\n" + reason;
    prompts.showFailure(message);
    return Status::failure(message);
}

} // namespace

ExportChoice exportTargetFor(const ExportChoice& chosen) {
    // A name already ending in .csv or .json keeps that name and takes its format, whatever filter
    // was chosen: "run.json" with the CSV filter is written as JSON.
    if (const auto named = tableExportFormatOf(chosen.path)) {
        return {chosen.path, *named};
    }
    std::filesystem::path file = chosen.path;
    // += appends rather than replaces, so "run.v2" with the CSV filter becomes "run.v2.csv" and
    // its own dots are kept.
    file += tableExportExtension(chosen.format);
    return {file, chosen.format};
}

Status refuseDataFileName(const std::filesystem::path& chosen) {
    // Checked on the typed name before any extension is added. Without this, "run.RavDat" would
    // become "run.RavDat.csv" and pass.
    if (matchesFilter(kDataFileLoadFilter, pathText(chosen.filename()))) {
        return Status::failure(pathText(chosen) +
                               " is a data file's name: an export never takes the place of a "
                               "data file. Choose a name ending in .csv or .json.");
    }
    return Status::success();
}

Status refuseDataFileTarget(const std::filesystem::path& target,
                            const std::optional<std::filesystem::path>& recordingFile) {
    // Compared by file identity, so another spelling of the path or a link to it is still caught.
    if (recordingFile && sameFile(target, *recordingFile)) {
        return Status::failure(pathText(target) +
                               " is this recording's own data file: exporting over it would "
                               "lose the recording. Choose another name.");
    }
    // Goes by content, so a data file under any other name is refused too.
    if (startsAsDataFile(target)) {
        return Status::failure(pathText(target) +
                               " is a data file: an export never replaces one. Choose another "
                               "name.");
    }
    return Status::success();
}

ExportResult runTableExport(ExportPrompts& prompts, const ExportSource& source) {
    std::filesystem::path folder = source.folder;
    std::filesystem::path name = source.name;
    ExportChoice target;
    while (true) {
        const auto chosen = prompts.chooseTarget(folder, name);
        // Cancelling is a success with no export and no message.
        if (!chosen) {
            return ExportResult{std::nullopt};
        }
        // A refusal ends the command; it does not reopen the dialog.
        if (const Status refused = refuseDataFileName(chosen->path); !refused) {
            return told(prompts, refused.reason());
        }
        target = exportTargetFor(*chosen);
        if (const Status refused = refuseDataFileTarget(target.path, source.dataFile); !refused) {
            return told(prompts, refused.reason());
        }
        std::error_code ignored;
        // If existence cannot be checked, exists gives false and nobody is asked; the write then
        // reports any failure.
        if (!std::filesystem::exists(target.path, ignored) || prompts.confirmReplace(target.path)) {
            break;
        }
        // Refusing to replace goes back to the dialog, where the user left it.
        folder = target.path.parent_path();
        name = target.path.filename();
    }
    // Taken after the dialogs close, so samples committed while they were open are exported.
    const Recording recording = source.recording();
    // The series is named after the data file, or after the export itself for a recording never
    // saved.
    const std::string names[] = {pathText(source.dataFile.value_or(target.path))};
    const Result<std::string> bytes =
        encodeTableExport(target.format, std::span(&recording, 1), names);
    if (!bytes) {
        return told(prompts, bytes.reason());
    }
    if (const Status written = replaceFileContents(target.path, bytes.value()); !written) {
        return told(prompts, written.reason());
    }
    // The count comes from the exported recording, so the status text matches the file.
    return ExportResult{ExportWritten{target.path, target.format, recording.sampleCount()}};
}

std::string exportWrittenText(const ExportWritten& written) {
    const int count = written.sampleCount;
    // Only exactly 1 is singular: "1 sample", but "0 samples".
    return "Exported " + fmt::printfInt("%d", count) + (count == 1 ? " sample" : " samples") +
           " as " + formatName(written.format) + " to " + pathText(written.file.filename());
}

std::filesystem::path exportNameFor(const std::filesystem::path& dataFile) {
    // stem drops only the last extension: "run.RavDat" gives "run export".
    std::filesystem::path name = dataFile.stem();
    name += kExportNameTail;
    return name;
}

} // namespace quelm
