#pragma once
// Serves a virtual meter on a pseudo-terminal, so a program talks to it through
// a real tty exactly as to a USB serial adapter. The device path is a symbolic
// link that stays the same when the device vanishes and returns. One thread
// waits on the terminal and the frame schedule; it never spins.
// The link is removed by stop(), the destructor, exit() and a crash; should the
// process be killed outright, the link it leaves leads to no terminal at all.

#include "core/common/status.h"
#include "virtual_meter/meter_faults.h"
#include "virtual_meter/virtual_meter.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace quelm::vmeter {

class PtyMeterServer {
public:
    struct Options {
        int periodMs = VirtualMeter::kDefaultPeriodMs;
        std::uint32_t seed = 1;
        Drift drift = Drift::Wander;
    };
    // Called on the server's thread for every command the meter hears, until stop()
    // returns: what it touches must outlive the server.
    using CommandObserver = std::function<void(const MeterCommand&)>;

    static constexpr int kSplitPauseMs = 150;

    explicit PtyMeterServer(Options options);
    PtyMeterServer() : PtyMeterServer(Options{}) {}
    ~PtyMeterServer();
    PtyMeterServer(const PtyMeterServer&) = delete;
    PtyMeterServer& operator=(const PtyMeterServer&) = delete;

    // Before start.
    void setCommandObserver(CommandObserver observer) { observer_ = std::move(observer); }

    // Creates the terminal and its device path and starts serving. Fails, with the
    // reason, when the system refuses a terminal.
    Status start();
    void stop();
    const std::string& devicePath() const { return linkPath_; }

    // Silence and Vanish begin and last until lifted; the other faults apply
    // to the next frames, one frame each, in the order injected.
    void inject(Fault fault);
    void lift(Fault fault);

    // Puts the meter's probe in a simulated duct, or takes it out (MeterModel::placeProbe),
    // from the next frame on.
    void placeProbe(std::optional<ProbeSpot> spot);

    std::size_t framesSent() const { return framesSent_; }

private:
    void run();
    Status createTerminal();
    void destroyTerminal();
    void wake();
    void serviceRequests();
    void readCommands(std::int64_t now);
    void sendDueFrame(std::int64_t now);
    void writeAll(const std::vector<std::uint8_t>& bytes);
    std::string stagingPath() const;

    Options options_;
    CommandObserver observer_;
    std::string folder_;
    std::string linkPath_;
    int exitCleanupSlot_ = -1;

    std::thread thread_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    // Terminal ends, touched only by the server's thread once it runs.
    int master_ = -1;
    int slave_ = -1; // kept open so the master never sees a hang-up while no program has the tty

    std::mutex mutex_; // guards everything below
    VirtualMeter meter_;
    std::deque<Fault> pendingFaults_;
    FrameFaults frameFaults_;
    bool silent_ = false;
    bool vanishRequested_ = false;
    bool returnRequested_ = false;
    bool stopping_ = false;

    std::atomic<std::size_t> framesSent_ = 0;
};

} // namespace quelm::vmeter
