#pragma once
// The link's session with the meter: the link on its port, the reading applier
// (a live session's, session/live_session.h) that decodes each read and hands it
// to its consumers, and the listeners told of what happened. The program's
// window, `quelm-cli` and the tests wire a frame's path through it the same way,
// in one direction: port -> link -> decoder -> consumers -> listeners.

#include "core/meter/meter_link.h"
#include "core/meter/reading_applier.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quelm {

// What a session tells those who show or log it; every call has a default so
// a listener takes only what it needs.
class SessionListener {
public:
    virtual ~SessionListener() = default;
    // A read held a frame; every consumer of the reading has it already.
    virtual void frameDecoded(std::span<const std::uint8_t> /*bytes*/,
                              const MeterReading& /*reading*/) {}
    // A read held no frame and was dropped whole.
    virtual void readDropped(std::span<const std::uint8_t> /*bytes*/, std::string_view /*reason*/) {
    }
    // The watchdog found no frame for a whole period and reopened the port.
    virtual void linkLost() {}
    // Another port was chosen.
    virtual void portChanged() {}
    // The port did not open; told once per new reason, not at every retry.
    virtual void portOpenFailed(const Status& /*failure*/) {}
};

class MeterSession final : private LinkListener {
public:
    // The applier, with its decoder state and consumers, outlives the session.
    MeterSession(LinkPort& port, int storedPortNumber, ReadingApplier& applier);
    MeterSession(const MeterSession&) = delete;
    MeterSession& operator=(const MeterSession&) = delete;

    void addListener(SessionListener& listener);
    void removeListener(SessionListener& listener);

    MeterLink& link() { return link_; }
    const MeterLink& link() const { return link_; }
    ReadingApplier& applier() { return applier_; }
    const ReadingApplier& applier() const { return applier_; }

    // The three inputs, from the port's event and the two timers. The link
    // reads the event; the read is decoded and handed to the consumers, the
    // link is told when it held a frame, and only then are the listeners told.
    void receiveEvent(CalendarTime now);
    void keepAliveTick() { link_.keepAliveTick(); }
    void watchdogTick() { link_.watchdogTick(); }

    // A key command; fails with the port's reason.
    Status sendCommand(const CommandPacket& packet) { return link_.sendCommand(packet); }

private:
    // LinkListener
    void clearAlarms() override;
    void stopRecording() override;
    void linkLost() override;
    void portChanged() override;
    void portOpenFailed(const Status& failure) override;

    ReadingApplier& applier_;
    MeterLink link_;
    std::vector<SessionListener*> listeners_;
};

} // namespace quelm
