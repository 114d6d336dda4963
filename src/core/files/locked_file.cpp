/*
 * Holds one file open with an exclusive lock for as long as it is open: flock on POSIX and a
 * one-byte LockFileEx range on Windows, behind one interface. create makes a new file, never
 * reusing an existing name, and waits for its lock. claim opens an existing regular file read-only
 * and only tries the lock, so it can answer InUse when another holder has it. Each failing call
 * records an errno-style code in error_, and refused also closes the file, so a failed create or
 * claim leaves nothing open. writeAt, truncate, flushData and removeFile act on the open file and
 * on path_, which close clears.
 */
#include "core/files/locked_file.h"

#include "core/common/file_error_text.h"

#include <cerrno>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quelm {

// Takes the other's handle or descriptor and leaves it empty, so only this object closes it and
// holds its lock; error_ is copied.
LockedFile::LockedFile(LockedFile&& other) noexcept
    :
#ifdef _WIN32
      handle_(std::exchange(other.handle_, nullptr)),
#else
      fd_(std::exchange(other.fd_, -1)),
#endif
      path_(std::move(other.path_)), error_(other.error_) {
}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept {
    if (this != &other) {
        // Closing first releases the file and lock this object held before it takes the other's.
        close();
#ifdef _WIN32
        handle_ = std::exchange(other.handle_, nullptr);
#else
        fd_ = std::exchange(other.fd_, -1);
#endif
        path_ = std::move(other.path_);
        error_ = other.error_;
    }
    return *this;
}

// Records the error and closes the file, which also drops any lock and clears path_, then returns
// the cause as text for the caller to pass on.
Status LockedFile::refused(int error) {
    error_ = error;
    close();
    return Status::failure(fileErrorCause(error));
}

// Tries the lock without waiting. A lock held elsewhere shows as EWOULDBLOCK (on Windows
// ERROR_LOCK_VIOLATION maps to it) and gives the InUse answer, not a failure. Any other refusal is
// returned as it is, and in both cases refused has already closed the file.
Result<LockedFile::Claim> LockedFile::lockClaimed() {
    if (Status locked = lockOpened(false); !locked) {
        if (error_ == EWOULDBLOCK) {
            return Claim::InUse;
        }
        return locked;
    }
    return Claim::Locked;
}

#ifndef _WIN32

namespace {
// New files get the usual mode, 0666 less the umask, as every file the program saves.
constexpr mode_t kNewFileMode = 0666;
} // namespace

bool LockedFile::isOpen() const {
    return fd_ >= 0;
}

Status LockedFile::create(const std::filesystem::path& path) {
    close();
    // O_EXCL makes the open fail with EEXIST when anything already has the name, so create never
    // replaces a file. O_CLOEXEC keeps child processes from inheriting the descriptor and, with
    // it, the lock.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, kNewFileMode);
    if (fd_ < 0) {
        return refused(errno);
    }
    path_ = path;
    // lockOpened(true) blocks until the lock is granted.
    return lockOpened(true);
}

Result<LockedFile::Claim> LockedFile::claim(const std::filesystem::path& path) {
    close();
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        // errno is saved at once, before any other call can change it.
        error_ = errno;
        // O_NOFOLLOW refuses a link with ELOOP.
        if (error_ == ELOOP) {
            return Claim::NotRegular;
        }
        return refused(error_);
    }
    path_ = path;
    // The type is checked on the opened descriptor, not on the path, so a name swapped after the
    // open cannot change what gets locked.
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        return refused(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        close();
        return Claim::NotRegular;
    }
    return lockClaimed();
}

Status LockedFile::lockOpened(bool wait) {
    // Without wait, LOCK_NB makes flock fail at once with EWOULDBLOCK when another open file holds
    // the lock. A call interrupted by a signal (EINTR) is simply retried.
    while (::flock(fd_, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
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
        // pwrite may write fewer bytes than asked, so the loop resumes at offset + done: 10 bytes
        // at offset 100, written as 6 then 4, go to 100 and then 106. A return of 0 would loop
        // forever, so it is reported as EIO.
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error_ = errno;
            return false;
        }
        if (n == 0) {
            error_ = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool LockedFile::truncate(std::uint64_t length) {
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

bool LockedFile::flushData() {
#ifdef __APPLE__
    // fsync alone leaves the data in the drive's cache there.
    const int flushed = ::fcntl(fd_, F_FULLFSYNC);
#else
    // fdatasync flushes the data and the metadata needed to read it back, but not the timestamps.
    const int flushed = ::fdatasync(fd_);
#endif
    if (flushed != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

// Syncs the containing folder so a newly created name survives a crash. With no parent part, the
// current folder is used. An open or sync failure is not reported.
void LockedFile::flushFolder() const {
    const std::filesystem::path folder = path_.parent_path();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Unlinks by the remembered path, not through the descriptor; the file stays open and locked until
// close.
bool LockedFile::removeFile() {
    if (::unlink(path_.c_str()) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

void LockedFile::close() {
    if (fd_ >= 0) {
        ::close(fd_); // the lock goes with the last descriptor of the open file
        fd_ = -1;
    }
    path_.clear();
}

#else // _WIN32

namespace {

// Windows locks are mandatory: one byte far past any data is locked, so a lock on it
// excludes other writers and recoveries without keeping anybody from reading.
constexpr DWORD kLockOffsetHigh = 0x40000000;

// Maps the Windows errors that callers tell apart onto errno values, so fileErrorCause and the
// EWOULDBLOCK test work on both systems. Every other error reads as EIO.
int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_LOCK_VIOLATION:
        return EWOULDBLOCK;
    default:
        return EIO;
    }
}

// Sharing read, write and delete lets others open and remove the file while it is held; only the
// locked byte excludes them.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

bool LockedFile::isOpen() const {
    return handle_ != nullptr;
}

Status LockedFile::create(const std::filesystem::path& path) {
    close();
    // CREATE_NEW fails when the name exists, as O_EXCL does.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return refused(errnoOf(::GetLastError()));
    }
    ::SetHandleInformation(h, HANDLE_FLAG_INHERIT, 0);
    handle_ = h;
    path_ = path;
    return lockOpened(true);
}

Result<LockedFile::Claim> LockedFile::claim(const std::filesystem::path& path) {
    close();
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than its target, so the attribute
    // test below sees the link and refuses it.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return refused(errnoOf(::GetLastError()));
    }
    handle_ = h;
    path_ = path;
    BY_HANDLE_FILE_INFORMATION info{};
    // Only a disk file that is neither a folder nor a reparse point counts; a pipe or a device
    // fails the FILE_TYPE_DISK test.
    const bool regular =
        ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info) != 0 &&
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    if (!regular) {
        close();
        return Claim::NotRegular;
    }
    return lockClaimed();
}

Status LockedFile::lockOpened(bool wait) {
    OVERLAPPED at{};
    // The locked byte sits at kLockOffsetHigh × 2^32, that is 2^62. LOCKFILE_FAIL_IMMEDIATELY
    // turns a lock held elsewhere into ERROR_LOCK_VIOLATION, which maps to EWOULDBLOCK.
    at.OffsetHigh = kLockOffsetHigh;
    const DWORD flags =
        wait ? LOCKFILE_EXCLUSIVE_LOCK : LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY;
    if (::LockFileEx(static_cast<HANDLE>(handle_), flags, 0, 1, 0, &at) == 0) {
        return refused(errnoOf(::GetLastError()));
    }
    return Status::success();
}

bool LockedFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED at{};
        const std::uint64_t position = offset + done;
        // Splits the 64-bit position into the two OVERLAPPED halves: position 0x100000010 gives
        // OffsetHigh 1 and Offset 0x10. The explicit offset makes each write positional, as pwrite
        // is.
        at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        DWORD written = 0;
        if (::WriteFile(static_cast<HANDLE>(handle_), bytes.data() + done,
                        static_cast<DWORD>(bytes.size() - done), &written, &at) == 0) {
            error_ = errnoOf(::GetLastError());
            return false;
        }
        if (written == 0) {
            error_ = EIO;
            return false;
        }
        done += written;
    }
    return true;
}

bool LockedFile::truncate(std::uint64_t length) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
    if (::SetFileInformationByHandle(static_cast<HANDLE>(handle_), FileEndOfFileInfo, &end,
                                     sizeof(end)) == 0) {
        error_ = errnoOf(::GetLastError());
        return false;
    }
    return true;
}

bool LockedFile::flushData() {
    if (::FlushFileBuffers(static_cast<HANDLE>(handle_)) == 0) {
        error_ = errnoOf(::GetLastError());
        return false;
    }
    return true;
}

void LockedFile::flushFolder() const {
    // NTFS commits a new name with its metadata; there is no folder to flush.
}

bool LockedFile::removeFile() {
    // Deleting by path works while this handle is open because it was opened with
    // FILE_SHARE_DELETE.
    if (::DeleteFileW(path_.c_str()) == 0) {
        error_ = errnoOf(::GetLastError());
        return false;
    }
    return true;
}

void LockedFile::close() {
    if (handle_ != nullptr) {
        ::CloseHandle(static_cast<HANDLE>(handle_)); // releases the lock too
        handle_ = nullptr;
    }
    path_.clear();
}

#endif

} // namespace quelm
