#pragma once
// A name that keeps turning from a regular file into a FIFO and back: a thread swaps it
// with a second name in one step (renameat2 with RENAME_EXCHANGE), so the name always
// exists. A reader that looks at the name and then opens it meets the FIFO sooner or
// later in between; one that opens it blocking waits for a writer that never comes,
// until `releaseWaitingReaders` plays that writer.

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace quelm::test {

class NameSwappingWithFifo {
public:
    NameSwappingWithFifo(std::filesystem::path name, const std::string& regularContents)
        : name_(std::move(name)), other_(name_.string() + ".other") {
        std::ofstream(name_, std::ios::binary) << regularContents;
        if (::mkfifo(other_.c_str(), 0600) != 0) {
            whyNot_ = "no FIFO could be made";
            return;
        }
        if (!swap()) {
            whyNot_ = "this file system cannot swap two names in one step";
            return;
        }
        swapper_ = std::thread([this] {
            while (!stop_) {
                swap();
                swaps_.fetch_add(1);
            }
        });
        while (swaps_ < 2) {
            std::this_thread::yield();
        }
    }
    ~NameSwappingWithFifo() { stop(); }
    NameSwappingWithFifo(const NameSwappingWithFifo&) = delete;
    NameSwappingWithFifo& operator=(const NameSwappingWithFifo&) = delete;

    // Empty when the name is swapping; else why it cannot, for GTEST_SKIP.
    const std::string& whyNot() const { return whyNot_; }

    void stop() {
        stop_ = true;
        if (swapper_.joinable()) {
            swapper_.join();
        }
    }

    // Opens the FIFO for writing and closes it again, under either name: a reader waiting
    // to open it gets it, and then reads an empty file.
    void releaseWaitingReaders() const {
        for (const auto* path : {&name_, &other_}) {
            const int fd = ::open(path->c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

private:
    bool swap() const {
        return ::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, other_.c_str(), RENAME_EXCHANGE) == 0;
    }

    std::filesystem::path name_;
    std::filesystem::path other_;
    std::string whyNot_;
    std::atomic<bool> stop_{false};
    std::atomic<long> swaps_{0};
    std::thread swapper_;
};

} // namespace quelm::test
