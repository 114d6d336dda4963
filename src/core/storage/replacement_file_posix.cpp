#include "core/storage/replacement_file.h"

#include "core/common/file_error_text.h"

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelm {

namespace fs = std::filesystem;

namespace {

// True when the file may not be written: no write permission bit at all, or none that
// applies to this user.
bool isReadOnly(const fs::path& file, fs::perms perms) {
    constexpr auto anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((perms & anyWrite) == fs::perms::none) {
        return true;
    }
    return ::access(file.c_str(), W_OK) != 0 && errno == EACCES;
}

} // namespace

struct PendingReplacement::System {
    System(fs::path shownTarget, fs::path fileTarget)
        : shown(std::move(shownTarget)), file(std::move(fileTarget)) {}
    ~System() {
        if (fd >= 0) {
            ::close(fd);
        }
        if (!temporary.empty()) {
            ::unlink(temporary.c_str());
        }
    }
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    Failure failed(int error) const { return replacementFailure(shown, fileErrorCause(error)); }

    fs::path shown;
    fs::path file;
    // What stands at the target now, which the new file inherits.
    std::optional<struct stat> old;
    int fd = -1;
    fs::path temporary;
};

PendingReplacement::PendingReplacement(std::unique_ptr<System> system)
    : system_(std::move(system)) {}
PendingReplacement::PendingReplacement(PendingReplacement&& other) noexcept = default;
PendingReplacement& PendingReplacement::operator=(PendingReplacement&& other) noexcept = default;
PendingReplacement::~PendingReplacement() = default;

// Refuses what may not be replaced, and keeps what the new file must inherit. A name
// longer than the system allows is refused here too, before anything is written.
Result<PendingReplacement> PendingReplacement::check(const fs::path& shown, const fs::path& file) {
    auto system = std::make_unique<System>(shown, file);
    struct stat old {};
    if (::stat(file.c_str(), &old) != 0) {
        if (errno == ENOENT) {
            return PendingReplacement(std::move(system));
        }
        return system->failed(errno);
    }
    if (!S_ISREG(old.st_mode)) {
        return replacementFailure(shown, "it is not a regular file");
    }
    if (isReadOnly(file, static_cast<fs::perms>(old.st_mode & 07777))) {
        return replacementFailure(shown, "the file is read-only");
    }
    system->old = old;
    return PendingReplacement(std::move(system));
}

Status PendingReplacement::prepare(std::string_view bytes) {
    System& s = *system_;
    // Exclusive creation: never opens something that already exists, nor follows a link.
    int error = EEXIST;
    for (int attempt = 0; attempt < kTemporaryCreateAttempts && error == EEXIST; ++attempt) {
        const fs::path candidate = temporaryNameBeside(s.file);
        const int fd =
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Held until it is in place, so a cleanup at another program's start spares it.
            ::flock(fd, LOCK_EX | LOCK_NB);
            s.fd = fd;
            s.temporary = candidate;
            error = 0;
            break;
        }
        error = errno;
    }
    if (error == EACCES || error == EPERM) {
        return folderNotWritable(s.shown, s.file);
    }
    if (error != 0) {
        return s.failed(error);
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(s.fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return s.failed(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (s.old) {
        // The old file's mode, and its owner where this user may.
        if (::fchmod(s.fd, s.old->st_mode & 07777) != 0) {
            return s.failed(errno);
        }
        struct stat now {};
        if (::fstat(s.fd, &now) == 0 &&
            (now.st_uid != s.old->st_uid || now.st_gid != s.old->st_gid)) {
            // Only a privileged user may give a file away; a plain user keeps it as their own.
            if (::fchown(s.fd, s.old->st_uid, s.old->st_gid) != 0) {
                errno = 0;
            }
        }
    }
    if (::fsync(s.fd) != 0) {
        return s.failed(errno);
    }
    // Kept open, and so locked, until the file is in place: the destructor closes it.
    return Status::success();
}

Status PendingReplacement::putInPlace() {
    System& s = *system_;
    if (::rename(s.temporary.c_str(), s.file.c_str()) != 0) {
        return s.failed(errno);
    }
    s.temporary.clear();
    return Status::success();
}

Result<bool> PendingReplacement::claimName() {
    System& s = *system_;
    if (::renameat2(AT_FDCWD, s.temporary.c_str(), AT_FDCWD, s.file.c_str(), RENAME_NOREPLACE) ==
        0) {
        s.temporary.clear();
        return true;
    }
    int error = errno;
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
        // A file system without the no-replace rename: a new hard link fails on any name
        // that exists just the same.
        if (::link(s.temporary.c_str(), s.file.c_str()) == 0) {
            ::unlink(s.temporary.c_str());
            s.temporary.clear();
            return true;
        }
        error = errno;
    }
    if (error == EEXIST) {
        return false;
    }
    return s.failed(error);
}

bool temporaryInUse(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

void PendingReplacement::flushFolder() const {
    const fs::path folder = system_->file.parent_path();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the rename is already visible
        ::close(fd);
    }
}

} // namespace quelm
