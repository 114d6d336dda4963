/*
 * Saves a recording with nobody to ask, trying each folder in order. Each folder is made when
 * missing, then candidate names are tried until one where neither the data file nor its export
 * exists is written. The recording is encoded once and the same bytes go to every attempt. The
 * report is cleared first. It collects one reason for each folder passed over and gets savedAs
 * only on success.
 */
#include "core/saving/unattended_save.h"

#include "core/common/file_error_text.h"
#include "core/formats/save_paths.h"
#include "core/saving/save_command.h"

#include <optional>
#include <system_error>

namespace quelm {

namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) {
    return "\"" + pathText(path) + "\"";
}

std::string folderProblem(const fs::path& folder, const std::string& cause) {
    return "Could not save in " + quoted(folder) + ": " + cause + ".";
}

// The folder, made when missing; its problem when it cannot be.
std::optional<std::string> makeFolder(const fs::path& folder) {
    std::error_code ec;
    // Something other than a folder under that name is reported as such, instead of through
    // create_directories' error.
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        return folderProblem(folder, "it is not a folder");
    }
    fs::create_directories(folder, ec);
    // Success is judged by looking afterwards, so a folder another process made meanwhile still
    // counts.
    if (std::error_code made; fs::is_directory(folder, made)) {
        return std::nullopt;
    }
    // When create_directories set no error but no folder exists, a plain cause is given.
    return folderProblem(folder, ec ? fileErrorCause(ec.default_error_condition().value())
                                    : std::string("it could not be made"));
}

// Anything at `path`, a dangling link too, takes the name, so nothing is ever written
// through it. A name that cannot be looked at is a problem of its folder.
bool occupied(const fs::path& folder, const fs::path& path, std::string& problem) {
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(path, ec).type();
    // none means the status could not be read at all. The problem is set, and since none is not
    // not_found the name also counts as taken.
    if (type == fs::file_type::none) {
        problem = folderProblem(folder, fileErrorCause(ec.default_error_condition().value()));
    }
    // symlink_status does not follow links, so a dangling link takes the name too.
    return type != fs::file_type::not_found;
}

} // namespace

CandidateNames copiesOf(const fs::path& fileName) {
    // The folder is ignored. Attempt 1 keeps the name, and attempt 3 for "run.RavDat" gives "run
    // (3).RavDat".
    return [fileName](const fs::path&, int attempt) {
        fs::path name = fileName.stem();
        if (attempt > 1) {
            name += " (" + std::to_string(attempt) + ")";
        }
        name += fileName.extension();
        return name;
    };
}

Status saveInFirstFreePlace(const std::vector<fs::path>& folders, const CandidateNames& names,
                            const Recording& recording, UnattendedSaveReport& report) {
    report = {};
    const RecordingFileBytes bytes(recording);
    for (const fs::path& folder : folders) {
        if (const auto problem = makeFolder(folder)) {
            report.passedOver.push_back(*problem);
            continue;
        }
        std::string problem;
        // The first problem ends this folder's names; its reason is kept and the next folder is
        // tried.
        for (int attempt = 1; attempt <= kNamesPerFolder && problem.empty(); ++attempt) {
            const fs::path path = folder / names(folder, attempt);
            // A look first spares writing the files for a name that is plainly taken.
            if (occupied(folder, path, problem) || occupied(folder, exportPathFor(path), problem)) {
                continue;
            }
            // An outcome other than Written with no failure (a name taken meanwhile) leaves
            // problem empty, so the next name is tried.
            const Result<NewFiles> written = writeNewRecordingFiles(path, bytes);
            if (!written) {
                problem = written.reason();
            } else if (written.value() == NewFiles::Written) {
                report.savedAs = path;
                return Status::success();
            }
        }
        // An empty problem here means every one of the kNamesPerFolder names was taken.
        report.passedOver.push_back(problem.empty() ? "No free file name for the recording in " +
                                                          quoted(folder) + "."
                                                    : problem);
    }
    // The reasons are joined in folder order after kSaveFailedMessage; with no folders, only that
    // message.
    std::string reasons = kSaveFailedMessage;
    for (const std::string& reason : report.passedOver) {
        reasons += " " + reason;
    }
    return Status::failure(reasons);
}

Status saveInFirstFreePlace(const std::vector<fs::path>& folders, const fs::path& fileName,
                            const Recording& recording, UnattendedSaveReport& report) {
    return saveInFirstFreePlace(folders, copiesOf(fileName), recording, report);
}

} // namespace quelm
