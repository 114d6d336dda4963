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
    int event = kCommEventNone;
    int commPort = 0;
    bool opened = false;
    bool openSucceeds = true;
    bool writeSucceeds = true;

    void setCommPort(int portNumber) override {
        commPort = portNumber;
        log.push_back("port " + std::to_string(portNumber));
    }
    bool setSettings(std::string_view settings) override {
        log.push_back("settings " + std::string(settings));
        return true;
    }
    void discardInput() override {
        waiting.clear();
        log.push_back("discard");
    }
    bool isOpen() const override { return opened; }
    Status open() override {
        log.push_back("open");
        opened = openSucceeds;
        return opened ? Status::success() : Status::failure("the fake port refuses to open");
    }
    void close() override {
        log.push_back("close");
        opened = false;
    }
    Status write(std::span<const std::uint8_t> bytes) override {
        log.push_back("write");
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
    int commEvent() const override { return event; }
};

} // namespace quelm::test
