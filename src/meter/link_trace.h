#pragma once
// A trace of the serial traffic: every read as one line of hex byte pairs (the
// input `quelm-cli decode` replays) and every write as a '#' comment line with
// its time. A port decorator feeds it, so any user of a LinkPort can be traced.

#include "meter/link_port.h"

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

class TraceWriter {
public:
    // Appends to the file; ok() tells whether it could be opened.
    explicit TraceWriter(const std::filesystem::path& file);

    bool ok() const { return out_.good(); }

    void recordRead(std::span<const std::uint8_t> bytes, std::int64_t msSinceEpoch);
    void recordWrite(std::span<const std::uint8_t> bytes, bool accepted, std::int64_t msSinceEpoch);
    // A read that held no frame, written after its hex line.
    void recordDrop(std::string_view reason, std::int64_t msSinceEpoch);

private:
    void comment(std::int64_t msSinceEpoch, const std::string& text);

    std::ofstream out_;
};

// Passes every operation to the port and records its reads and writes.
class TracedLinkPort final : public LinkPort {
public:
    TracedLinkPort(LinkPort& port, TraceWriter& trace, WallClock clock)
        : port_(port), trace_(trace), clock_(std::move(clock)) {}

    void setCommPort(int portNumber) override { port_.setCommPort(portNumber); }
    bool setSettings(std::string_view settings) override { return port_.setSettings(settings); }
    void discardInput() override { port_.discardInput(); }
    bool isOpen() const override { return port_.isOpen(); }
    bool open() override { return port_.open(); }
    void close() override { port_.close(); }
    Status write(std::span<const std::uint8_t> bytes) override;
    std::vector<std::uint8_t> readAll() override;
    int commEvent() const override { return port_.commEvent(); }

private:
    LinkPort& port_;
    TraceWriter& trace_;
    WallClock clock_;
};

} // namespace quelm
