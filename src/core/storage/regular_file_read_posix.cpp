#include "core/storage/regular_file_read.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelm {

namespace {

class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() { ::close(fd_); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int fd_;
};

} // namespace

FileRead readRegularFile(const std::filesystem::path& path, std::uintmax_t largest) {
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return refusedRead(errno);
    }
    const FdCloser closer(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return refusedRead(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return notRegularRead();
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > largest) {
        return tooLargeRead(size);
    }
    // A regular file: reads wait for the disk as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return refusedRead(errno);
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
            return refusedRead(errno);
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    read.bytes.resize(got);
    return read;
}

} // namespace quelm
