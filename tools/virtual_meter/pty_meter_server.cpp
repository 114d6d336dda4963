/*
 * Serves a virtual meter on a pseudo-terminal: a symbolic link in a private temporary folder gives
 * clients a stable path, and a thread started by start runs until stop. The thread waits in poll
 * on the terminal's master end and a wake-up pipe, feeds received bytes to meter_, and writes each
 * due frame, shaped by any pending fault. Calls from other threads change state under mutex_ and
 * then write to the pipe so the thread wakes at once. The link's paths are also kept in a fixed
 * table that is cleared at exit or on a fatal signal.
 */
#include "virtual_meter/pty_meter_server.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace quelm::vmeter {

namespace {

constexpr std::size_t kReadChunk = 256;
constexpr const char* kDeviceName = "meter";

// A steady clock, so frame timing does not jump when the wall clock is set.
std::int64_t steadyNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Resetting to -1 makes a second close do nothing, which lets stop and destroyTerminal run again.
void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// The device folders of the servers alive in this process, so that an exit which skips
// destructors (exit(), a crash) still removes their device links. Fixed storage: the crash
// handler may touch nothing else.
constexpr std::size_t kMaxServers = 8;
constexpr std::size_t kMaxPath = 512;
// used is atomic so the signal handler can read it without a lock; the paths are plain arrays so
// the handler needs no allocation.
struct ExitCleanupSlot {
    std::atomic<bool> used{false};
    char folder[kMaxPath];
    char link[kMaxPath];
    char staging[kMaxPath];
};
ExitCleanupSlot exitCleanupSlots[kMaxServers];
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousFatalActions[std::size(kFatalSignals)];

// Async-signal-safe: unlink and rmdir only.
void removeRegisteredDevices() {
    for (auto& slot : exitCleanupSlots) {
        if (slot.used.load()) {
            ::unlink(slot.link);
            ::unlink(slot.staging);
            ::rmdir(slot.folder);
        }
    }
}

// Restores the handler that was there before and raises the signal again, so after the cleanup the
// process ends as the signal would have ended it.
void onFatalSignal(int signal) {
    removeRegisteredDevices();
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
        if (kFatalSignals[i] == signal) {
            ::sigaction(signal, &previousFatalActions[i], nullptr);
        }
    }
    ::raise(signal);
}

void installExitCleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::atexit(removeRegisteredDevices);
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        // SA_NODEFER leaves the signal unblocked inside the handler, so the re-raised signal is
        // delivered at once rather than after the handler returns.
        action.sa_flags = SA_NODEFER;
        for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
            ::sigaction(kFatalSignals[i], &action, &previousFatalActions[i]);
        }
    });
}

// The slot, or -1 when the paths are too long or all slots are taken (the destructor still
// cleans up).
int registerForExitCleanup(const std::string& folder, const std::string& link,
                           const std::string& staging) {
    // link needs no check: staging is link plus ".new", so a staging path that fits means the link
    // fits too.
    if (folder.size() >= kMaxPath || staging.size() >= kMaxPath) {
        return -1;
    }
    installExitCleanup();
    static std::mutex registering;
    std::lock_guard lock(registering);
    for (std::size_t i = 0; i < kMaxServers; ++i) {
        auto& slot = exitCleanupSlots[i];
        if (!slot.used.load()) {
            std::strcpy(slot.folder, folder.c_str());
            std::strcpy(slot.link, link.c_str());
            std::strcpy(slot.staging, staging.c_str());
            // used is set after the copies, so the handler never reads a half-written path.
            slot.used.store(true);
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Where the device link points: the server's own handle on the terminal's program side,
// seen through /proc. That path lives exactly as long as this process holds the terminal,
// so a link left behind by a killed server leads nowhere, never to a terminal the system
// has since given to another program.
std::string terminalPathThroughProcess(int slaveFd, const char* slaveName) {
    const std::string viaProcess =
        "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(slaveFd);
    struct stat viaProc {};
    struct stat direct {};
    if (::stat(viaProcess.c_str(), &viaProc) == 0 && ::stat(slaveName, &direct) == 0 &&
        viaProc.st_rdev == direct.st_rdev) {
        return viaProcess;
    }
    return slaveName; // no /proc: the plain terminal name still works while the server lives
}

} // namespace

PtyMeterServer::PtyMeterServer(Options options)
    : options_(options), meter_(options.periodMs, options.seed, options.drift) {}

PtyMeterServer::~PtyMeterServer() {
    stop();
}

Status PtyMeterServer::start() {
    if (thread_.joinable()) {
        return Status::success();
    }
    std::string folder = (std::filesystem::temp_directory_path() / "quelm-vmeter-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, in the string's own buffer.
    if (::mkdtemp(folder.data()) == nullptr) {
        return Status::failure(systemError("cannot create a folder for the device"));
    }
    folder_ = folder;
    linkPath_ = folder_ + "/" + kDeviceName;
    // Registered before the terminal exists, so a crash during start still removes the folder; -1
    // leaves the cleanup to stop.
    exitCleanupSlot_ = registerForExitCleanup(folder_, linkPath_, stagingPath());
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
        return Status::failure(systemError("cannot create a wake-up pipe"));
    }
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    if (Status created = createTerminal(); !created) {
        stop();
        return created;
    }
    // Cleared before the thread starts, so a restarted server does not return at once.
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
    return Status::success();
}

void PtyMeterServer::stop() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            // Set under mutex_ because run reads it under the same lock; the wake byte then ends a
            // poll that could wait without limit.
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
    if (exitCleanupSlot_ >= 0) {
        exitCleanupSlots[exitCleanupSlot_].used.store(false);
        exitCleanupSlot_ = -1;
    }
}

std::string PtyMeterServer::stagingPath() const {
    return linkPath_ + ".new";
}

Status PtyMeterServer::createTerminal() {
    std::array<char, 128> slaveName{};
    if (::openpty(&master_, &slave_, slaveName.data(), nullptr, nullptr) != 0) {
        return Status::failure(systemError("cannot open a pseudo-terminal"));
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
    const std::string staging = stagingPath();
    std::error_code ec;
    // A staging link left by an earlier attempt is removed first, as create_symlink fails on an
    // existing path.
    std::filesystem::remove(staging, ec);
    std::filesystem::create_symlink(terminalPathThroughProcess(slave_, slaveName.data()), staging,
                                    ec);
    if (!ec) {
        // rename replaces linkPath_ in one step, so a client opening the path finds the old target
        // or the new one, never no file.
        std::filesystem::rename(staging, linkPath_, ec);
    }
    if (ec) {
        // Closes both ends again, leaving master_ at -1, so run treats the meter as gone until a
        // return is requested.
        destroyTerminal();
        return Status::failure("cannot create the device path " + linkPath_ + ": " + ec.message());
    }
    return Status::success();
}

void PtyMeterServer::destroyTerminal() {
    std::error_code ignored;
    if (!linkPath_.empty()) {
        // The link goes first, so the path stops resolving before the terminal closes.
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
            // Silence and Vanish are states that last until lifted; the other faults queue, and
            // each is used by one frame, in order.
            silent_ = true;
            break;
        case Fault::Vanish:
            vanishRequested_ = true;
            // A vanish cancels a return still waiting and lift does the reverse, so of the two the
            // later request wins.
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

void PtyMeterServer::placeProbe(std::optional<ProbeSpot> spot) {
    std::lock_guard lock(mutex_);
    meter_.model().placeProbe(spot);
}

void PtyMeterServer::wake() {
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        // The pipe does not block: if it is full the write fails, but the pipe is then already
        // readable, which is all poll needs.
        [[maybe_unused]] const auto written = ::write(wakeWrite_, &byte, 1);
    }
}

void PtyMeterServer::serviceRequests() {
    bool vanish = false;
    bool comeBack = false;
    {
        std::lock_guard lock(mutex_);
        // The requests are taken and cleared under the lock, then acted on outside it, on the
        // server thread only.
        vanish = std::exchange(vanishRequested_, false);
        comeBack = std::exchange(returnRequested_, false);
    }
    if (vanish && master_ >= 0) {
        destroyTerminal();
    }
    if (comeBack && master_ < 0) {
        // A terminal that cannot be made stays vanished.
        static_cast<void>(createTerminal());
    }
}

void PtyMeterServer::run() {
    while (true) {
        // -1 makes poll wait with no limit when there is no terminal or no frame is due; a due
        // time already past gives 0.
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
            // The read end does not block, so this empties the pipe and stops; several wake bytes
            // make one pass of the loop.
            while (::read(wakeRead_, drain.data(), drain.size()) > 0) {
            }
        }
        // Requests are served first, so after a vanish master_ is -1 and the stale poll results
        // for the old terminal are not used.
        serviceRequests();
        if (master_ >= 0 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            // Not expected while the server holds the terminal's other end; a
            // fresh terminal at the same path beats waking up again at once.
            destroyTerminal();
            static_cast<void>(createTerminal());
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
    // Reads until the non-blocking master returns 0 or -1, each chunk going to meter_ under the
    // lock.
    while ((count = ::read(master_, buffer.data(), buffer.size())) > 0) {
        std::lock_guard lock(mutex_);
        const auto commands =
            meter_.receive(std::span(buffer.data(), static_cast<std::size_t>(count)), now);
        heard.insert(heard.end(), commands.begin(), commands.end());
    }
    // The observer runs after the lock is released, so it may call inject, lift or placeProbe
    // without deadlock.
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
        // Under Silence the due frame is still taken from the meter, then not sent.
        if (!frame || silent_) {
            return;
        }
        std::optional<Fault> fault;
        if (!pendingFaults_.empty()) {
            // At most one queued fault is used per frame.
            fault = pendingFaults_.front();
            pendingFaults_.pop_front();
        }
        writes = frameFaults_.writesFor(*frame, fault);
    }
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (i > 0) {
            // The pause runs outside the lock, so other threads' calls are not held up by it.
            std::this_thread::sleep_for(std::chrono::milliseconds(kSplitPauseMs));
        }
        writeAll(writes[i]);
    }
    // Counted even when the writes were cut short by a full buffer.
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
