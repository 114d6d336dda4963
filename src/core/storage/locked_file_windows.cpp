#include "core/storage/locked_file.h"

#include "core/common/windows_error.h"

#include <cerrno>

#include <windows.h>

namespace quelm {

namespace {

// Windows locks are mandatory: one byte far past any data is locked, so a lock on it
// excludes other writers and recoveries without keeping anybody from reading.
constexpr DWORD kLockOffsetHigh = 0x40000000;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

Status LockedFile::create(const std::filesystem::path& path) {
    close();
    // Without security attributes the handle is not inherited by a program started later.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return refused(errnoOfWindowsError(::GetLastError()));
    }
    handle_ = h;
    path_ = path;
    return lockOpened(true);
}

Result<LockedFile::Claim> LockedFile::claim(const std::filesystem::path& path) {
    close();
    // A folder opens too (backup semantics), to be told apart from a file that cannot be
    // opened; a link opens as itself, never as what it points at.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return refused(errnoOfWindowsError(::GetLastError()));
    }
    handle_ = h;
    path_ = path;
    BY_HANDLE_FILE_INFORMATION info{};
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
    at.OffsetHigh = kLockOffsetHigh;
    const DWORD flags =
        wait ? LOCKFILE_EXCLUSIVE_LOCK : LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY;
    if (::LockFileEx(handle_, flags, 0, 1, 0, &at) == 0) {
        return refused(errnoOfWindowsError(::GetLastError()));
    }
    return Status::success();
}

bool LockedFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED at{};
        const std::uint64_t position = offset + done;
        at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        DWORD written = 0;
        if (::WriteFile(handle_, bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                        &written, &at) == 0) {
            error_ = errnoOfWindowsError(::GetLastError());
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
    if (::SetFileInformationByHandle(handle_, FileEndOfFileInfo, &end, sizeof(end)) == 0) {
        error_ = errnoOfWindowsError(::GetLastError());
        return false;
    }
    return true;
}

bool LockedFile::flushData() {
    if (::FlushFileBuffers(handle_) == 0) {
        error_ = errnoOfWindowsError(::GetLastError());
        return false;
    }
    return true;
}

void LockedFile::flushFolder() const {
    // NTFS commits a new name with its metadata; there is no folder to flush.
}

bool LockedFile::removeFile() {
    if (::DeleteFileW(path_.c_str()) == 0) {
        error_ = errnoOfWindowsError(::GetLastError());
        return false;
    }
    return true;
}

void LockedFile::close() {
    if (handle_ != kNoHandle) {
        ::CloseHandle(handle_); // releases the lock too
        handle_ = kNoHandle;
    }
    path_.clear();
}

} // namespace quelm
