#include "core/storage/replacement_file.h"

#include "core/common/file_error_text.h"
#include "core/common/windows_error.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include <windows.h>

namespace quelm {

namespace fs = std::filesystem;

namespace {

// The attributes a replacement takes over from the file it replaces; the others (read-only
// aside, which refuses the save) describe the file's storage, not what its owner chose.
constexpr DWORD kInheritedAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                       FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The longest file name every file system Windows writes takes (NTFS, FAT32, exFAT, ReFS),
// in UTF-16 units. A longer one must be refused before anything is written: the system
// itself may only say so when the renames are under way, some of them done.
constexpr std::size_t kLongestName = 255;

// One write asks for at most this much; the contents may be larger than a DWORD counts.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;

int lastErrno() {
    return errnoOfWindowsError(::GetLastError());
}

// Why the existing `file` could not be replaced now, or 0 when it could: another program
// may hold it open without sharing its removal (EBUSY), as editors and spreadsheets do, or
// this user may not remove it (EACCES). Asked before anything is written, so a busy second
// file of a save leaves the first one untouched.
int whyNotReplaceable(const fs::path& file) {
    const HANDLE handle =
        ::CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return lastErrno();
    }
    ::CloseHandle(handle);
    return 0;
}

} // namespace

struct PendingReplacement::System {
    System(fs::path shownTarget, fs::path fileTarget)
        : shown(std::move(shownTarget)), file(std::move(fileTarget)) {}
    ~System() {
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
        }
        if (!temporary.empty()) {
            ::DeleteFileW(temporary.c_str());
        }
    }
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    Failure failed(int error) const { return replacementFailure(shown, fileErrorCause(error)); }

    fs::path shown;
    fs::path file;
    // The attributes of what stands at the target now, which the new file inherits.
    std::optional<DWORD> oldAttributes;
    HANDLE handle = INVALID_HANDLE_VALUE;
    fs::path temporary;
};

PendingReplacement::PendingReplacement(std::unique_ptr<System> system)
    : system_(std::move(system)) {}
PendingReplacement::PendingReplacement(PendingReplacement&& other) noexcept = default;
PendingReplacement& PendingReplacement::operator=(PendingReplacement&& other) noexcept = default;
PendingReplacement::~PendingReplacement() = default;

Result<PendingReplacement> PendingReplacement::check(const fs::path& shown, const fs::path& file) {
    auto system = std::make_unique<System>(shown, file);
    if (file.filename().native().size() > kLongestName) {
        return system->failed(ENAMETOOLONG);
    }
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const int error = lastErrno();
        if (error == ENOENT) {
            return PendingReplacement(std::move(system));
        }
        return system->failed(error);
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return replacementFailure(shown, "it is not a regular file");
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return replacementFailure(shown, "the file is read-only");
    }
    if (const int error = whyNotReplaceable(file); error != 0) {
        return system->failed(error);
    }
    system->oldAttributes = attributes & kInheritedAttributes;
    return PendingReplacement(std::move(system));
}

Status PendingReplacement::prepare(std::string_view bytes) {
    System& s = *system_;
    // CREATE_NEW fails on any name that exists, a link included; nothing is written through.
    int error = EEXIST;
    for (int attempt = 0; attempt < kTemporaryCreateAttempts && error == EEXIST; ++attempt) {
        const fs::path candidate = temporaryNameBeside(s.file);
        const HANDLE handle =
            ::CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          s.oldAttributes.value_or(FILE_ATTRIBUTE_NORMAL), nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            s.handle = handle;
            s.temporary = candidate;
            error = 0;
            break;
        }
        error = lastErrno();
    }
    if (error == EACCES) {
        return folderNotWritable(s.shown, s.file);
    }
    if (error != 0) {
        return s.failed(error);
    }
    while (!bytes.empty()) {
        const auto wanted = static_cast<DWORD>(std::min(bytes.size(), kLargestWrite));
        DWORD written = 0;
        if (::WriteFile(s.handle, bytes.data(), wanted, &written, nullptr) == 0) {
            return s.failed(lastErrno());
        }
        if (written == 0) {
            return s.failed(EIO);
        }
        bytes.remove_prefix(written);
    }
    if (::FlushFileBuffers(s.handle) == 0) {
        return s.failed(lastErrno());
    }
    const HANDLE handle = s.handle;
    s.handle = INVALID_HANDLE_VALUE;
    if (::CloseHandle(handle) == 0) {
        return s.failed(lastErrno());
    }
    return Status::success();
}

Status PendingReplacement::putInPlace() {
    System& s = *system_;
    // Replacing in one step on the same volume; the rename is on the disk when this returns.
    if (::MoveFileExW(s.temporary.c_str(), s.file.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        return s.failed(lastErrno());
    }
    s.temporary.clear();
    return Status::success();
}

Result<bool> PendingReplacement::claimName() {
    System& s = *system_;
    // Without MOVEFILE_REPLACE_EXISTING the move fails on any name that exists.
    if (::MoveFileExW(s.temporary.c_str(), s.file.c_str(), MOVEFILE_WRITE_THROUGH) != 0) {
        s.temporary.clear();
        return true;
    }
    const int error = lastErrno();
    if (error == EEXIST) {
        return false;
    }
    return s.failed(error);
}

bool temporaryInUse(const fs::path&) {
    // A temporary file is made without sharing, so removing it fails while it is written.
    return false;
}

void PendingReplacement::flushFolder() const {
    // MOVEFILE_WRITE_THROUGH has put the new name on the disk already.
}

} // namespace quelm
