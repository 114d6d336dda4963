/*
 * Stands in for the serial link in tests, and each override logs a short tag before acting, so a
 * test can check the exact call order. Public fields script its behaviour: openSucceeds and
 * openRefusal decide what open returns, and writeSucceeds decides whether an open port takes
 * bytes. waiting is the input the next readAll returns, and event is what commEvent reports.
 * Accepted writes land in writes, one vector per call.
 */
#pragma once
// A scripted LinkPort: logs every operation in order, holds the waiting input,
// and can refuse opens and writes.

#include "core/meter/link_port.h"

#include <string>
#include <utility>
#include <vector>

namespace quelm::test {

class FakeLinkPort final : public LinkPort {
public:
    std::vector<std::string> log;
    std::vector<std::vector<std::uint8_t>> writes;
    std::vector<std::uint8_t> waiting;
    CommEvent event = CommEvent::None;
    int commPort = 0;
    bool opened = false;
    bool openSucceeds = true;
    // Why an open fails while openSucceeds is false.
    std::string openRefusal = "the fake port refuses to open";
    bool writeSucceeds = true;

    void setCommPort(int portNumber) override {
        commPort = portNumber;
        log.push_back("port " + std::to_string(portNumber));
    }
    // Logged as "settings 4800,n,8,1".
    void setLineSettings(const SerialLineSettings& settings) override {
        // The parity letter and stop-bit text are picked by each enum's integer value, so those
        // enums must keep within five and three values in this order.
        constexpr const char* kParityLetters = "neoms";
        constexpr const char* kStopBits[] = {"1", "1.5", "2"};
        log.push_back("settings " + std::to_string(settings.baudRate) + ',' +
                      kParityLetters[static_cast<int>(settings.parity)] + ',' +
                      std::to_string(settings.dataBits) + ',' +
                      kStopBits[static_cast<int>(settings.stopBits)]);
    }
    void discardInput() override {
        waiting.clear();
        log.push_back("discard");
    }
    bool isOpen() const override { return opened; }
    Status open() override {
        log.push_back("open");
        opened = openSucceeds;
        return opened ? Status::success() : Status::failure(openRefusal);
    }
    void close() override {
        log.push_back("close");
        opened = false;
    }
    Status write(std::span<const std::uint8_t> bytes) override {
        log.push_back("write");
        // The call is logged before either refusal, so a refused write shows in log but never in
        // writes.
        if (!opened) {
            return Status::failure(kPortNotOpenText);
        }
        if (!writeSucceeds) {
            return Status::failure("refused by the fake port");
        }
        writes.emplace_back(bytes.begin(), bytes.end());
        return Status::success();
    }
    std::vector<std::uint8_t> readAll() override {
        log.push_back("read");
        return std::exchange(waiting, {});
    }
    CommEvent commEvent() const override { return event; }
};

} // namespace quelm::test
