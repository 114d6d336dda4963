#include "core/saving/save_target.h"

#include "core/common/file_error_text.h"
#include "core/formats/save_paths.h"

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace quelm {

namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) {
    return "\"" + pathText(path) + "\"";
}

Status cannotSave(const fs::path& file, const std::string& cause) {
    return Status::failure("Cannot save " + quoted(file) + ": " + cause + ".");
}

std::string causeOf(const std::error_code& ec) {
    return fileErrorCause(ec.default_error_condition().value());
}

// Why the system would not let this user write at `path` (an errno value), or nothing:
// it knows the owners, ACLs and read-only disks. Where it cannot be asked, the write decides.
std::optional<int> systemRefuses([[maybe_unused]] const fs::path& path,
                                 [[maybe_unused]] bool folder) {
#ifndef _WIN32
    // Adding a name to a folder also needs the right to search it.
    if (::access(path.c_str(), folder ? W_OK | X_OK : W_OK) != 0) {
        return errno;
    }
#endif
    return std::nullopt;
}

// Save refuses a file without any write bit, whoever runs it.
bool withoutWriteBit(fs::perms perms) {
    constexpr auto anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (perms & anyWrite) == fs::perms::none;
}

Status checkFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::none) {
        return cannotSave(file, causeOf(ec));
    }
    const bool exists = fs::exists(status);
    if (exists && fs::is_directory(status)) {
        return cannotSave(file, "it is a folder");
    }
    if (exists && !fs::is_regular_file(status)) {
        return cannotSave(file, "it is not a regular file");
    }
    // A link is written at its end, so that end's folder is the one that must take it.
    fs::path written = file;
    if (fs::path end = exists ? fs::canonical(file, ec) : fs::path(); !end.empty()) {
        written = end;
    }
    const fs::path folder = written.parent_path().empty() ? fs::path(".") : written.parent_path();
    const fs::file_status folderStatus = fs::status(folder, ec);
    if (folderStatus.type() == fs::file_type::none) {
        return cannotSave(file, causeOf(ec));
    }
    if (!fs::exists(folderStatus)) {
        return cannotSave(file, "its folder " + quoted(folder) + " does not exist");
    }
    if (!fs::is_directory(folderStatus)) {
        return cannotSave(file, quoted(folder) + " is not a folder");
    }
    if (const auto e = systemRefuses(folder, true)) {
        return cannotSave(file, "its folder " + quoted(folder) + " is not writable (" +
                                    fileErrorCause(*e) + ")");
    }
    if (exists && withoutWriteBit(status.permissions())) {
        return cannotSave(file, "the file is read-only");
    }
    if (const auto e = exists ? systemRefuses(file, false) : std::nullopt) {
        return cannotSave(file, *e == EACCES ? "the file is read-only" : fileErrorCause(*e));
    }
    return Status::success();
}

} // namespace

Status checkSaveTarget(const fs::path& dataPath) {
    if (Status data = checkFile(dataPath); !data) {
        return data;
    }
    return checkFile(exportPathFor(dataPath));
}

} // namespace quelm
