/*
 * Saves a recording when no user can be asked where. Folders are tried in order: each is made if
 * missing, searched for a name free for both the data file and its export, then written with
 * writeRecordingFiles. The first folder where all three steps succeed ends the search, and its
 * path goes into the report. Every folder that fails adds one sentence to passedOver. When none
 * succeeds, those sentences follow kSaveFailedMessage to form the failure.
 */
#include "core/files/unattended_save.h"

#include "core/common/file_error_text.h"
#include "core/files/save_command.h"
#include "core/files/save_paths.h"

#include <optional>
#include <system_error>

namespace quelm {

namespace {

namespace fs = std::filesystem;

// Names tried in one folder: "name", then "name (2)" and so on.
constexpr int kNamesPerFolder = 100;

std::string quoted(const fs::path& path) {
    return "\"" + pathText(path) + "\"";
}

std::string folderProblem(const fs::path& folder, const std::string& cause) {
    return "Could not save in " + quoted(folder) + ": " + cause + ".";
}

// The folder, made when missing; its problem when it cannot be.
std::optional<std::string> makeFolder(const fs::path& folder) {
    std::error_code ec;
    // Something that exists but is not a folder is refused rather than written into. An error from
    // exists counts as missing and falls through to creation.
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        return folderProblem(folder, "it is not a folder");
    }
    fs::create_directories(folder, ec);
    // Success is judged by whether a folder is there afterwards, checked with its own error code,
    // so a folder that already existed or was made meanwhile counts. Only when none is there is
    // create_directories' error reported as the cause.
    if (std::error_code made; fs::is_directory(folder, made)) {
        return std::nullopt;
    }
    return folderProblem(folder, ec ? fileErrorCause(ec.default_error_condition().value())
                                    : std::string("it could not be made"));
}

// A name in `folder` where neither file exists: anything there, a dangling link too,
// takes the name, so nothing is ever written through it. Otherwise the problem.
std::optional<fs::path> freeName(const fs::path& folder, const fs::path& fileName,
                                 std::string& problem) {
    const auto occupied = [&](const fs::path& path) {
        std::error_code ec;
        // symlink_status does not follow links, so any link, dangling or not, occupies the name. A
        // type of none means the check itself failed: that records a problem, which ends the
        // search, and the name counts as occupied.
        const fs::file_type type = fs::symlink_status(path, ec).type();
        if (type == fs::file_type::none) {
            problem = folderProblem(folder, fileErrorCause(ec.default_error_condition().value()));
        }
        return type != fs::file_type::not_found;
    };
    for (int copy = 1; copy <= kNamesPerFolder && problem.empty(); ++copy) {
        fs::path name = fileName.stem();
        if (copy > 1) {
            // Copy 1 is the name as given. For example, "run.RavDat" becomes "run (2).RavDat",
            // then "run (3).RavDat", and so on up to copy 100.
            name += " (" + std::to_string(copy) + ")";
        }
        name += fileName.extension();
        const fs::path path = folder / name;
        if (!occupied(path) && !occupied(exportPathFor(path))) {
            return path;
        }
    }
    if (problem.empty()) {
        problem = "No free file name for the recording in " + quoted(folder) + ".";
    }
    return std::nullopt;
}

} // namespace

Status saveInFirstFreePlace(const std::vector<fs::path>& folders, const fs::path& fileName,
                            const Recording& recording, UnattendedSaveReport& report) {
    // Cleared first, so that on failure savedAs stays empty and passedOver holds only this call's
    // folders.
    report = {};
    for (const fs::path& folder : folders) {
        if (const auto problem = makeFolder(folder)) {
            report.passedOver.push_back(*problem);
            continue;
        }
        std::string problem;
        const auto path = freeName(folder, fileName, problem);
        if (!path) {
            report.passedOver.push_back(problem);
            continue;
        }
        if (const Status written = writeRecordingFiles(*path, recording); !written) {
            report.passedOver.push_back(written.reason());
            continue;
        }
        report.savedAs = *path;
        return Status::success();
    }
    std::string reasons = kSaveFailedMessage;
    for (const std::string& reason : report.passedOver) {
        reasons += " " + reason;
    }
    return Status::failure(reasons);
}

} // namespace quelm
