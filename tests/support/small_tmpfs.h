#pragma once
// A small tmpfs mounted for one test, so a disk can be filled for real: the write that
// does not fit fails with "no space", as on a full disk, and the space a file takes is
// counted in whole pages. Mounting needs root (and a system that allows it); where it
// cannot be mounted, `mounted()` is false and `whyNot()` says why, for GTEST_SKIP.

#include "support/temp_dir.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace quelm::test {

class SmallTmpfs {
public:
    explicit SmallTmpfs(std::size_t bytes) {
        if (::geteuid() != 0) {
            whyNot_ = "mounting a small tmpfs needs root";
            return;
        }
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) !=
            0) {
            whyNot_ = std::string("the system refused to mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallTmpfs() {
        if (mounted_) {
            ::umount2(dir_.path().c_str(), MNT_DETACH);
        }
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return whyNot_; }
    const std::filesystem::path& path() const { return dir_.path(); }

    static std::size_t pageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }
    static std::size_t pagesFor(std::size_t bytes) { return (bytes + pageSize() - 1) / pageSize(); }

    // Fills the disk with a file of its own (".filler" at the top) until exactly `pages`
    // pages stay free. False when that did not work out.
    bool leaveFreePages(std::size_t pages) {
        const std::filesystem::path filler = dir_.path() / ".filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            return false;
        }
        const std::string page(pageSize(), 'f');
        off_t size = 0;
        while (::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size())) {
            size += static_cast<off_t>(page.size());
        }
        const bool full = errno == ENOSPC;
        const auto freed = static_cast<off_t>(pages * page.size());
        const bool left = full && freed <= size && ::ftruncate(fd, size - freed) == 0;
        ::close(fd);
        return left;
    }

private:
    TempDir dir_;
    bool mounted_ = false;
    std::string whyNot_;
};

} // namespace quelm::test
