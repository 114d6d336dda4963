/*
 * Reads a whole file into memory, but only when it is a regular file no larger than `largest`. It
 * returns either the bytes or a FileReadProblem with the errno behind it. On POSIX the file is
 * opened non-blocking, checked by fstat on that descriptor, switched back to blocking and read in
 * a loop. On Windows the path is checked with std::filesystem and read through an ifstream.
 */
#include "core/files/regular_file_read.h"

#include <cerrno>

#ifdef _WIN32
#include <fstream>
#include <iterator>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quelm {

namespace {

// A failed read holds no bytes, only the problem and an errno value, or 0 when none applies.
FileRead problemOf(FileReadProblem problem, int error = 0) {
    FileRead read;
    read.problem = problem;
    read.error = error;
    return read;
}

#ifndef _WIN32

// Closes the descriptor when the scope ends, so every return after the open releases it.
class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() { ::close(fd_); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int fd_;
};

#endif

} // namespace

#ifndef _WIN32

FileRead readRegularFile(const std::filesystem::path& path, std::uintmax_t largest) {
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return problemOf(FileReadProblem::CannotOpen, errno);
    }
    const FdCloser closer(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return problemOf(FileReadProblem::CannotOpen, errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return problemOf(FileReadProblem::NotRegular);
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    // The size is checked before any memory is allocated, and it is reported so the caller can say
    // how large the file is.
    if (size > largest) {
        FileRead read = problemOf(FileReadProblem::TooLarge);
        read.size = size;
        return read;
    }
    // A regular file: reads wait for the disk as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    // O_NONBLOCK is cleared so that read waits for data instead of failing with EAGAIN.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return problemOf(FileReadProblem::CannotOpen, errno);
    }
    FileRead read;
    read.bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    // The file may shrink meanwhile: what is there is read; what grows beyond is not.
    while (got < read.bytes.size()) {
        const ssize_t n = ::read(fd, read.bytes.data() + got, read.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return problemOf(FileReadProblem::CannotOpen, errno);
        }
        // A return of 0 means the end came early because the file shrank. If stat said 100 bytes
        // and only 60 are there, bytes is cut to 60 below.
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    read.bytes.resize(got);
    return read;
}

#else // _WIN32: no pipe can stand in a folder under a file's name

FileRead readRegularFile(const std::filesystem::path& path, std::uintmax_t largest) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) {
        return problemOf(FileReadProblem::CannotOpen, ec.default_error_condition().value());
    }
    if (!std::filesystem::is_regular_file(status)) {
        return problemOf(FileReadProblem::NotRegular);
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > largest) {
        FileRead read = problemOf(FileReadProblem::TooLarge);
        read.size = size;
        return read;
    }
    // Cleared so a stale errno is not reported as the reason the open failed; the stream may leave
    // it at 0.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return problemOf(FileReadProblem::CannotOpen, errno);
    }
    FileRead read;
    read.bytes.resize(static_cast<std::size_t>(size));
    in.read(read.bytes.data(), static_cast<std::streamsize>(size));
    // gcount trims the buffer to what was actually read when the file shrank.
    read.bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        return problemOf(FileReadProblem::CannotOpen, EIO);
    }
    return read;
}

#endif

} // namespace quelm
