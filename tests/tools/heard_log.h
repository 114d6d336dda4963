#pragma once
// What the virtual meter heard, with the steady time it heard it; the server's
// thread writes and the test reads.

#include "virtual_meter/command_stream.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace quelm::test {

// What the virtual meter heard, with the steady time it heard it.
class HeardLog {
public:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        Clock::time_point at;
        vmeter::MeterCommand command;
    };

    void add(const vmeter::MeterCommand& command) {
        std::lock_guard lock(mutex_);
        entries_.push_back({Clock::now(), command});
    }
    std::vector<Clock::time_point> startsSince(Clock::time_point from) const {
        return times(from, [](const vmeter::MeterCommand& c) { return c.isStart(); });
    }
    std::vector<Clock::time_point> keepAlivesSince(Clock::time_point from) const {
        return times(from, [](const vmeter::MeterCommand& c) {
            return c.kind == vmeter::MeterCommand::Kind::KeepAlive;
        });
    }

private:
    std::vector<Clock::time_point>
    times(Clock::time_point from,
          const std::function<bool(const vmeter::MeterCommand&)>& which) const {
        std::lock_guard lock(mutex_);
        std::vector<Clock::time_point> result;
        for (const auto& e : entries_) {
            if (e.at >= from && which(e.command)) {
                result.push_back(e.at);
            }
        }
        return result;
    }

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace quelm::test
