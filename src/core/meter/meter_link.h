#pragma once
// The meter link: port choice, the open sequence with its start command, the
// keep-alive answer to frames, the dispatch of receive events and the watchdog
// that declares the meter offline and reopens the port. Driven from outside by
// timer ticks and receive events; it reads no clock and starts no timer.

#include "core/common/local_time.h"
#include "core/meter/command_packet.h"
#include "core/meter/link_port.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace quelm {

// What the watchdog and the port commands tell the rest of the program.
class LinkListener {
public:
    virtual ~LinkListener() = default;
    // The link was found lost: the six alarm flags go out.
    virtual void clearAlarms() = 0;
    // The link was found lost: the sample tick is dropped, Run and Stop become
    // unavailable and a running recording stops.
    virtual void stopRecording() = 0;
    // The link was found lost and the port reopened; the meter is shown offline.
    virtual void linkLost() = 0;
    // Another port was chosen; the views refresh.
    virtual void portChanged() = 0;
};

class MeterLink final {
public:
    static constexpr int kFirstPort = 1;
    static constexpr int kLastPort = 16;
    static constexpr int kFixedPortCount = 4; // "&COM1" to "&COM4"
    static constexpr int kFirstOtherPort = 5; // "&Other COM" takes 5 to 16
    static constexpr int kDefaultPort = 1;
    static constexpr std::size_t kNoFrameTableSize = 20;

    static constexpr int kKeepAlivePeriodMs = 1000;
    static constexpr int kWatchdogPeriodMs = 3000;

    // Decodes the bytes of one data event; true when they held a frame.
    using ReceiveHandler = std::function<bool(std::span<const std::uint8_t>, CalendarTime)>;

    // A stored port number outside 1 to 16 is not a port the program can
    // choose; it is replaced by the default port 1, as if nothing were stored.
    static int acceptedPortNumber(int storedPortNumber);

    MeterLink(LinkPort& port, int storedPortNumber);

    void setListener(LinkListener* listener) { listener_ = listener; }
    // Receives the bytes of every data event and its time: the meter session.
    void setReceiveHandler(ReceiveHandler handler) { receive_ = std::move(handler); }

    // The open sequence for the current port: select it, set the line, discard
    // waiting input, open if closed, write the start command. Failures are
    // dropped; the watchdog tries again.
    void openPort();
    void closePort();

    // "&COM1" to "&COM4". Numbers outside 1 to 4 change nothing.
    void selectFixedPort(int n);
    // The value the port dialog starts with: the current port when 5 or more, else 5.
    int otherPortDialogValue() const;
    // "&Other COM" confirmed with a value; only 5 to 16 are taken. True when taken.
    bool selectOtherPort(unsigned long value);

    // Frame timer, every kKeepAlivePeriodMs: one keep-alive byte when a frame came.
    void keepAliveTick();
    // The port's event: data is read and handed on with its time, and a decoded
    // frame takes the link online; anything else discards the waiting input.
    void receiveEvent(CalendarTime now);
    // View timer, every kWatchdogPeriodMs; the caller restarts its timer after.
    void watchdogTick();

    // A key command from the meter panel; fails with the port's reason.
    Status sendCommand(const CommandPacket& packet);

    // A frame was decoded: the meter is talking. receiveEvent calls it when the
    // handler reports a frame.
    void frameArrived();

    int portNumber() const { return portNumber_; }
    // Radio mark and enable state of "&COMn", n = 1 to 4 (false outside).
    bool portMarked(int n) const;
    bool portCommandEnabled(int n) const;
    bool otherPortEnabled() const { return otherPortEnabled_; }
    // The noFrame flag of a port; false for numbers outside the table.
    bool noFrame(int port) const;
    bool frameSinceTick() const { return frameSinceTick_; }
    bool meterOffline() const { return meterOffline_; }
    const std::vector<std::uint8_t>& lastInput() const { return lastInput_; }

private:
    void markOnly(int n);
    void setPortCommandsEnabled(bool enabled);
    void clearNoFrameFlags();

    LinkPort& port_;
    LinkListener* listener_ = nullptr;
    ReceiveHandler receive_;

    int portNumber_;
    std::array<bool, kFixedPortCount> portMarks_{};
    std::array<bool, kFixedPortCount> portEnables_{};
    bool otherPortEnabled_ = true;
    // Indexed by port number; only 1 to 16 are ever used.
    std::array<bool, kNoFrameTableSize> noFrame_{};
    bool frameSinceTick_ = false;
    bool meterOffline_ = false;
    std::vector<std::uint8_t> lastInput_;
};

} // namespace quelm
