#pragma once
// A trace of the serial traffic: every read as one line of hex byte pairs (the
// input `quelm-cli decode` replays) and every write as a '#' comment line with
// its time. A port decorator feeds it, so any user of a LinkPort can be traced.

#include "core/meter/link_port.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quelm {

// Milliseconds since the epoch.
using WallClock = std::function<std::int64_t()>;

// "2026-01-31T08:15:02.045Z".
std::string utcTimestamp(std::int64_t msSinceEpoch);

// Told once when tracing stops before the end: the sentence says why.
using TraceStopHandler = std::function<void(const std::string& notice)>;

class TraceWriter {
public:
    // A trace file grows to this size at most (64 MiB, about 20 million bytes of traffic):
    // a flood of garbage cannot fill the disk.
    static constexpr std::uintmax_t kDefaultLimitBytes = 64ull * 1024 * 1024;

    // Appends to the file; ok() tells whether it could be opened. The file, with what it
    // already held, stays within limitBytes: the record that would pass it is replaced by
    // one last comment saying tracing stopped.
    explicit TraceWriter(const std::filesystem::path& file,
                         std::uintmax_t limitBytes = kDefaultLimitBytes);

    bool ok() const { return opened_; }
    // False once tracing stopped at the limit or at a write error.
    bool tracing() const { return tracing_; }
    // Told once, when tracing stops at the limit or at a write error.
    void setStopHandler(TraceStopHandler handler) { onStop_ = std::move(handler); }

    void recordRead(std::span<const std::uint8_t> bytes, std::int64_t msSinceEpoch);
    void recordWrite(std::span<const std::uint8_t> bytes, bool accepted, std::int64_t msSinceEpoch);
    // A read that held no frame, written after its hex line.
    void recordDrop(std::string_view reason, std::int64_t msSinceEpoch);

private:
    void comment(std::int64_t msSinceEpoch, const std::string& text);
    void append(const std::string& line, std::int64_t msSinceEpoch);
    void stop(const std::string& notice);

    std::filesystem::path path_;
    std::ofstream out_;
    std::uintmax_t limit_;
    std::uintmax_t size_ = 0;
    bool opened_ = false;
    bool tracing_ = false;
    TraceStopHandler onStop_;
};

// Passes every operation to the port and records its reads and writes.
class TracedLinkPort final : public LinkPort {
public:
    TracedLinkPort(LinkPort& port, TraceWriter& trace, WallClock clock)
        : port_(port), trace_(trace), clock_(std::move(clock)) {}

    void setCommPort(int portNumber) override { port_.setCommPort(portNumber); }
    void setLineSettings(const SerialLineSettings& settings) override {
        port_.setLineSettings(settings);
    }
    void discardInput() override { port_.discardInput(); }
    bool isOpen() const override { return port_.isOpen(); }
    Status open() override { return port_.open(); }
    void close() override { port_.close(); }
    Status write(std::span<const std::uint8_t> bytes) override;
    std::vector<std::uint8_t> readAll() override;
    CommEvent commEvent() const override { return port_.commEvent(); }

private:
    LinkPort& port_;
    TraceWriter& trace_;
    WallClock clock_;
};

} // namespace quelm
