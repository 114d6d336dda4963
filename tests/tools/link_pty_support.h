#pragma once
// Shared pieces of the end-to-end tests that run the meter link over a real
// pseudo-terminal: a Qt event loop to spin for a while, process CPU time, and
// a thread-safe log of what the virtual meter heard.

#include "command_stream.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include <sys/resource.h>

namespace quelm::test {

inline QCoreApplication& qtApp() {
    static int argc = 1;
    static char name[] = "link_pty_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the event loop for the given time.
inline void spinFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the condition holds or the time is up; true when it held.
inline bool spinUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        spinFor(std::chrono::milliseconds(20));
    }
    return true;
}

// User plus system CPU time of the whole process, every thread included.
inline std::chrono::microseconds processCpuTime() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto micros = [](const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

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
