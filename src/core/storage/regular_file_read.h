#pragma once
// Reading a whole file that must be a regular file. The file is opened before it is
// looked at, and what was opened is checked: a name swapped for a pipe or a device
// between a check and the open is refused instead of leaving the reader waiting forever.

#include "core/common/status.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace quelm {

struct FileRead {
    // A failure's kind says what went wrong, its reason says it in the system's words:
    // the system refused to open or read it (NotFound when there is no such file,
    // AccessDenied when this user may not read it, Other else; `error` is the system's
    // error number), NotRegularFile (a folder, a pipe, a device, ...), or TooLarge
    // (larger than the caller accepts; `size` says how large).
    Status status = Status::success();
    int error = 0;
    std::uintmax_t size = 0;
    std::string bytes; // when ok(): the whole contents

    bool ok() const { return status.ok(); }
};

// A read the system refused with the error number `error`.
FileRead refusedRead(int error);
// A read of anything but a regular file.
FileRead notRegularRead();
// A read of a file of `size` bytes, more than the caller accepts.
FileRead tooLargeRead(std::uintmax_t size);

// Never waits on a pipe or a device; a file larger than `largest` bytes is not read.
FileRead readRegularFile(const std::filesystem::path& path, std::uintmax_t largest);

} // namespace quelm
