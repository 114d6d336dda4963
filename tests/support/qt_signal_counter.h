/*
 * A counter connects a lambda that bumps its own total when built and cuts that connection when
 * destroyed, so it counts only while it lives; copying is barred since the lambda captures this.
 */
#pragma once
// Counts how often a signal is emitted.

#include <QObject>

namespace quelm::test {

class SignalCounter {
public:
    template <typename Sender, typename Signal> SignalCounter(const Sender* sender, Signal signal) {
        connection_ = QObject::connect(sender, signal, [this] { ++count_; });
    }
    ~SignalCounter() { QObject::disconnect(connection_); }
    SignalCounter(const SignalCounter&) = delete;
    SignalCounter& operator=(const SignalCounter&) = delete;

    int count() const { return count_; }

private:
    QMetaObject::Connection connection_;
    int count_ = 0;
};

} // namespace quelm::test
