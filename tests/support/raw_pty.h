#pragma once
// A bare pseudo-terminal for tests that play the meter byte by byte, or that show a
// program's output on a terminal: the test writes to and reads from the master; the code
// under test opens the slave by its path.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace quelm::test {

class RawPty {
public:
    RawPty() {
        std::array<char, 128> name{};
        if (::openpty(&master_, &slave_, name.data(), nullptr, nullptr) == 0) {
            path_ = name.data();
            termios tio{};
            ::tcgetattr(slave_, &tio);
            ::cfmakeraw(&tio);
            ::tcsetattr(slave_, TCSANOW, &tio);
        }
    }
    ~RawPty() {
        if (master_ >= 0) {
            ::close(master_);
        }
        if (slave_ >= 0) {
            ::close(slave_);
        }
    }
    RawPty(const RawPty&) = delete;
    RawPty& operator=(const RawPty&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The terminal's settings as the program left them.
    termios settings() const {
        termios tio{};
        ::tcgetattr(slave_, &tio);
        return tio;
    }
    // Blocks until every byte is taken by the terminal.
    bool write(std::span<const std::uint8_t> bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Bytes written to the terminal that the program on it has not read yet.
    std::size_t waitingForProgram() const {
        int count = 0;
        ::ioctl(slave_, FIONREAD, &count);
        return static_cast<std::size_t>(count);
    }

    // Writes what the terminal takes without waiting; returns how many bytes.
    std::size_t writeWhatFits(std::span<const std::uint8_t> bytes) {
        const int flags = ::fcntl(master_, F_GETFL);
        ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        ::fcntl(master_, F_SETFL, flags);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }

    // The width a program on the terminal reads with TIOCGWINSZ.
    void setColumns(unsigned short columns) {
        winsize size{};
        size.ws_col = columns;
        size.ws_row = kRows;
        ::ioctl(master_, TIOCSWINSZ, &size);
    }
    // Everything written to the terminal that waits now, without waiting for more.
    std::string readWaiting() {
        std::string text;
        std::array<char, kReadChunk> chunk{};
        pollfd ready{master_, POLLIN, 0};
        while (::poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0) {
            const ssize_t n = ::read(master_, chunk.data(), chunk.size());
            if (n <= 0) {
                break;
            }
            text.append(chunk.data(), static_cast<std::size_t>(n));
        }
        return text;
    }

private:
    static constexpr unsigned short kRows = 24;
    static constexpr std::size_t kReadChunk = 4096;

    int master_ = -1;
    int slave_ = -1; // held so the master never sees a hang-up
    std::string path_;
};

} // namespace quelm::test
