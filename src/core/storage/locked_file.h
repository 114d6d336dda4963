#pragma once
// A file held under an exclusive lock for as long as this object lives: how a program
// says "I am still writing this" to every other program. The lock is advisory (flock on
// POSIX; on Windows a lock on a byte far past any data, so reading is not hindered), is
// never inherited by a program started from this one, and the system drops it when the
// process ends in any way, a kill or a crash included.

#include "core/common/status.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace quelm {

class LockedFile {
public:
    // What a claim found where the system let it look.
    enum class Claim {
        Locked,
        InUse,      // another open file holds the lock
        NotRegular, // a folder, a pipe, a device, a link ...
    };

    LockedFile() = default;
    ~LockedFile() { close(); }
    LockedFile(LockedFile&& other) noexcept;
    LockedFile& operator=(LockedFile&& other) noexcept;
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // A refusal of the system is a failure whose reason is its cause, a phrase for the
    // caller's sentence ("permission was denied"); error() holds its number.

    // Creates `path` for writing, refused (EEXIST) when anything is there, and locks it.
    // Only a claim that looked at the new file in the same instant can hold it: the lock
    // waits for that claim to let go.
    Status create(const std::filesystem::path& path);
    // Opens the regular file at `path` without waiting on it or following a link, and
    // locks it without blocking; the file is held only when Locked.
    Result<Claim> claim(const std::filesystem::path& path);

    // Writes all of `bytes` at `offset`; false with error() set otherwise.
    bool writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Cuts the file to `length` bytes.
    bool truncate(std::uint64_t length);
    // Hands what was written to the disk (its data, and the size when it changed).
    bool flushData();
    // Hands the file's name in its folder to the disk, so a new file survives a power loss.
    // Best effort: a folder that cannot be flushed keeps the name in its cache.
    void flushFolder() const;
    // Unlinks the file by the path it was opened with; the lock stays until close().
    bool removeFile();
    // Releases the lock and closes the file; the file stays.
    void close();

    bool isOpen() const;
    const std::filesystem::path& path() const { return path_; }
    // The system's error number of the last failure.
    int error() const { return error_; }

private:
    // Locks the file just opened; a lock held elsewhere fails with error() EWOULDBLOCK.
    Status lockOpened(bool wait);
    // The end of a claim: locks the file just opened without blocking.
    Result<Claim> lockClaimed();
    // Keeps `error` as error(), closes the file and fails with its cause.
    Failure refused(int error);

    // The system's handle of the open file: a HANDLE on Windows, a descriptor elsewhere.
#ifdef _WIN32
    using Handle = void*;
    static constexpr Handle kNoHandle = nullptr;
#else
    using Handle = int;
    static constexpr Handle kNoHandle = -1;
#endif
    Handle handle_ = kNoHandle;
    std::filesystem::path path_;
    int error_ = 0;
};

} // namespace quelm
