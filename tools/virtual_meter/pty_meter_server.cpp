#include "pty_meter_server.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace quelm::vmeter {

namespace {

constexpr std::size_t kReadChunk = 256;
constexpr const char* kDeviceName = "meter";

std::int64_t steadyNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

PtyMeterServer::PtyMeterServer(Options options)
    : options_(options), meter_(options.periodMs, options.seed) {}

PtyMeterServer::~PtyMeterServer() {
    stop();
}

bool PtyMeterServer::start(std::string& error) {
    if (thread_.joinable()) {
        return true;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "quelm-vmeter-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        error = systemError("cannot create a folder for the device");
        return false;
    }
    folder_ = folder;
    linkPath_ = folder_ + "/" + kDeviceName;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
        error = systemError("cannot create a wake-up pipe");
        return false;
    }
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    if (!createTerminal(error)) {
        stop();
        return false;
    }
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void PtyMeterServer::stop() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake();
        thread_.join();
    }
    destroyTerminal();
    closeFd(wakeRead_);
    closeFd(wakeWrite_);
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
}

bool PtyMeterServer::createTerminal(std::string& error) {
    std::array<char, 128> slaveName{};
    if (::openpty(&master_, &slave_, slaveName.data(), nullptr, nullptr) != 0) {
        error = systemError("cannot open a pseudo-terminal");
        return false;
    }
    // Bytes pass untouched both ways and nothing is echoed back to the program.
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B4800);
    ::tcsetattr(slave_, TCSANOW, &tio);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);

    // Point the stable path at the new terminal in one step.
    const std::string staging = linkPath_ + ".new";
    std::error_code ec;
    std::filesystem::remove(staging, ec);
    std::filesystem::create_symlink(slaveName.data(), staging, ec);
    if (!ec) {
        std::filesystem::rename(staging, linkPath_, ec);
    }
    if (ec) {
        error = "cannot create the device path " + linkPath_ + ": " + ec.message();
        destroyTerminal();
        return false;
    }
    return true;
}

void PtyMeterServer::destroyTerminal() {
    std::error_code ignored;
    if (!linkPath_.empty()) {
        std::filesystem::remove(linkPath_, ignored);
    }
    closeFd(master_);
    closeFd(slave_);
}

void PtyMeterServer::inject(Fault fault) {
    {
        std::lock_guard lock(mutex_);
        switch (fault) {
        case Fault::Silence:
            silent_ = true;
            break;
        case Fault::Vanish:
            vanishRequested_ = true;
            returnRequested_ = false;
            break;
        default:
            pendingFaults_.push_back(fault);
            break;
        }
    }
    wake();
}

void PtyMeterServer::lift(Fault fault) {
    {
        std::lock_guard lock(mutex_);
        if (fault == Fault::Silence) {
            silent_ = false;
        } else if (fault == Fault::Vanish) {
            returnRequested_ = true;
            vanishRequested_ = false;
        }
    }
    wake();
}

void PtyMeterServer::wake() {
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(wakeWrite_, &byte, 1);
    }
}

void PtyMeterServer::serviceRequests() {
    bool vanish = false;
    bool comeBack = false;
    {
        std::lock_guard lock(mutex_);
        vanish = std::exchange(vanishRequested_, false);
        comeBack = std::exchange(returnRequested_, false);
    }
    if (vanish && master_ >= 0) {
        destroyTerminal();
    }
    if (comeBack && master_ < 0) {
        std::string ignored; // a terminal that cannot be made stays vanished
        createTerminal(ignored);
    }
}

void PtyMeterServer::run() {
    while (true) {
        int timeout = -1;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                return;
            }
            const std::int64_t now = steadyNowMs();
            const auto due = meter_.nextFrameAt(now);
            if (master_ >= 0 && due) {
                timeout = static_cast<int>(std::max<std::int64_t>(0, *due - now));
            }
        }
        std::array<pollfd, 2> fds{{{wakeRead_, POLLIN, 0}, {master_, POLLIN, 0}}};
        ::poll(fds.data(), master_ >= 0 ? 2 : 1, timeout);
        if (fds[0].revents & POLLIN) {
            std::array<char, 64> drain;
            while (::read(wakeRead_, drain.data(), drain.size()) > 0) {
            }
        }
        serviceRequests();
        if (master_ >= 0 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            // Not expected while the server holds the terminal's other end; a
            // fresh terminal at the same path beats waking up again at once.
            destroyTerminal();
            std::string ignored;
            createTerminal(ignored);
        }
        const std::int64_t now = steadyNowMs();
        if (master_ >= 0 && (fds[1].revents & POLLIN)) {
            readCommands(now);
        }
        if (master_ >= 0) {
            sendDueFrame(now);
        }
    }
}

void PtyMeterServer::readCommands(std::int64_t now) {
    std::array<std::uint8_t, kReadChunk> buffer;
    std::vector<MeterCommand> heard;
    ssize_t count;
    while ((count = ::read(master_, buffer.data(), buffer.size())) > 0) {
        std::lock_guard lock(mutex_);
        const auto commands =
            meter_.receive(std::span(buffer.data(), static_cast<std::size_t>(count)), now);
        heard.insert(heard.end(), commands.begin(), commands.end());
    }
    if (observer_) {
        for (const MeterCommand& command : heard) {
            observer_(command);
        }
    }
}

void PtyMeterServer::sendDueFrame(std::int64_t now) {
    std::vector<std::vector<std::uint8_t>> writes;
    {
        std::lock_guard lock(mutex_);
        const auto frame = meter_.frameDue(now);
        if (!frame || silent_) {
            return;
        }
        std::optional<Fault> fault;
        if (!pendingFaults_.empty()) {
            fault = pendingFaults_.front();
            pendingFaults_.pop_front();
        }
        writes = faultedWrites(*frame, fault);
    }
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (i > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kSplitPauseMs));
        }
        writeAll(writes[i]);
    }
    ++framesSent_;
}

void PtyMeterServer::writeAll(const std::vector<std::uint8_t>& bytes) {
    // The master does not block: when the terminal's buffer is full because no
    // program reads, the rest is dropped like bytes on an unread line.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace quelm::vmeter
