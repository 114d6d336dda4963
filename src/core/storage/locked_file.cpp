/*
 * System-independent part of LockedFile: moves pass the handle on and leave kNoHandle behind, and
 * a claim's last step reports a lock held elsewhere as InUse.
 */
#include "core/storage/locked_file.h"

#include "core/common/file_error_text.h"

#include <cerrno>
#include <utility>

// What the system does (open, lock, write, flush) is in locked_file_posix.cpp and
// locked_file_windows.cpp.

namespace quelm {

LockedFile::LockedFile(LockedFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), path_(std::move(other.path_)),
      error_(other.error_) {}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept {
    if (this != &other) {
        // Closes what this object held first, so its handle and lock are released rather than lost
        // when overwritten.
        close();
        handle_ = std::exchange(other.handle_, kNoHandle);
        path_ = std::move(other.path_);
        error_ = other.error_;
    }
    return *this;
}

bool LockedFile::isOpen() const {
    return handle_ != kNoHandle;
}

Failure LockedFile::refused(int error) {
    error_ = error;
    close();
    return Status::failure(fileErrorCause(error));
}

Result<LockedFile::Claim> LockedFile::lockClaimed() {
    if (Status locked = lockOpened(false); !locked) {
        // refused() inside lockOpened has already closed the file; EWOULDBLOCK stays in error_.
        if (error_ == EWOULDBLOCK) {
            return Claim::InUse;
        }
        return locked.failure();
    }
    return Claim::Locked;
}

} // namespace quelm
