#pragma once
// Reading a whole file that must be a regular file. The file is opened before it is
// looked at, and what was opened is checked: a name swapped for a pipe or a device
// between a check and the open is refused instead of leaving the reader waiting forever.

#include <cstdint>
#include <filesystem>
#include <string>

namespace quelm {

enum class FileReadProblem {
    None,
    CannotOpen, // the system refused to open or read it; `error` says why
    NotRegular, // a folder, a pipe, a device, ...
    TooLarge,   // larger than the caller accepts; `size` says how large
};

struct FileRead {
    FileReadProblem problem = FileReadProblem::None;
    int error = 0;           // CannotOpen: the system's error number
    std::uintmax_t size = 0; // TooLarge: the file's size in bytes
    std::string bytes;       // None: the whole contents

    bool ok() const { return problem == FileReadProblem::None; }
};

// A read that found `problem`; `error` is the system's error number for CannotOpen.
inline FileRead fileReadProblem(FileReadProblem problem, int error = 0) {
    FileRead read;
    read.problem = problem;
    read.error = error;
    return read;
}

// Never waits on a pipe or a device; a file larger than `largest` bytes is not read.
FileRead readRegularFile(const std::filesystem::path& path, std::uintmax_t largest);

} // namespace quelm
