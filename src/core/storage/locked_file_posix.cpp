/*
 * POSIX side of LockedFile: create and claim open the file, keep its path and lock it with flock
 * through lockOpened, whose refusals close it through refused(); the write, truncate, flush and
 * remove calls keep errno in error() and leave the file open.
 */
#include "core/storage/locked_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelm {

namespace {
// New files get the usual mode, 0666 less the umask, as every file the program saves.
constexpr mode_t kNewFileMode = 0666;
} // namespace

Status LockedFile::create(const std::filesystem::path& path) {
    close();
    // O_EXCL refuses any existing name, a link included; O_CLOEXEC keeps the descriptor from
    // programs started by exec.
    handle_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, kNewFileMode);
    if (handle_ < 0) {
        return refused(errno);
    }
    path_ = path;
    return lockOpened(true);
}

Result<LockedFile::Claim> LockedFile::claim(const std::filesystem::path& path) {
    close();
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    handle_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (handle_ < 0) {
        error_ = errno;
        // O_NOFOLLOW refuses a link with ELOOP.
        if (error_ == ELOOP) {
            return Claim::NotRegular;
        }
        return refused(error_);
    }
    path_ = path;
    struct stat st {};
    if (::fstat(handle_, &st) != 0) {
        return refused(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        close();
        return Claim::NotRegular;
    }
    return lockClaimed();
}

Status LockedFile::lockOpened(bool wait) {
    // A signal interrupting the wait (EINTR) retries it; in a claim, a lock held elsewhere fails
    // with EWOULDBLOCK, refused() closes the file and lockClaimed reports InUse.
    while (::flock(handle_, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        return refused(errno);
    }
    return Status::success();
}

bool LockedFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Each pwrite starts at offset + done, so a short write resumes where it stopped: 10 bytes
        // at offset 100 of which 4 are written continue with 6 at 104.
        const ssize_t n = ::pwrite(handle_, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error_ = errno;
            return false;
        }
        // A write of zero bytes would repeat forever, so it fails as EIO.
        if (n == 0) {
            error_ = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool LockedFile::truncate(std::uint64_t length) {
    if (::ftruncate(handle_, static_cast<off_t>(length)) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

bool LockedFile::flushData() {
#ifdef __APPLE__
    // fsync alone leaves the data in the drive's cache there.
    const int flushed = ::fcntl(handle_, F_FULLFSYNC);
#else
    const int flushed = ::fdatasync(handle_);
#endif
    if (flushed != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

void LockedFile::flushFolder() const {
    const std::filesystem::path folder = path_.parent_path();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool LockedFile::removeFile() {
    if (::unlink(path_.c_str()) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

void LockedFile::close() {
    if (handle_ >= 0) {
        ::close(handle_); // the lock goes with the last descriptor of the open file
        handle_ = -1;
    }
    path_.clear();
}

} // namespace quelm
