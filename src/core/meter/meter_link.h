#pragma once
// The meter link: port choice, the open sequence with its start command, the
// keep-alive answer to frames, the reading of receive events and the watchdog
// that declares the meter offline and reopens the port. Driven from outside by
// timer ticks and receive events; it reads no clock, starts no timer and
// decodes nothing: whoever reads an event tells it when a frame arrived.

#include "core/meter/command_packet.h"
#include "core/meter/link_port.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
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
    // The port did not open. The watchdog retries at every tick, so this comes once
    // per new reason: again only after the port opened or the reason changed.
    virtual void portOpenFailed(const Status& failure) = 0;
};

class MeterLink final {
public:
    static constexpr int kFirstPort = 1;
    static constexpr int kLastPort = 16;
    static constexpr int kFixedPortCount = 4; // "&COM1" to "&COM4"
    static constexpr int kFirstOtherPort = 5; // "&Other COM" takes 5 to 16
    static constexpr int kDefaultPort = 1;
    static constexpr std::size_t kNoFrameTableSize = 20;

    static constexpr std::chrono::seconds kKeepAlivePeriod{1};
    static constexpr std::chrono::seconds kWatchdogPeriod{3};

    // A stored port number outside 1 to 16 is not a port the program can
    // choose; it is replaced by the default port 1, as if nothing were stored.
    static int acceptedPortNumber(int storedPortNumber);

    MeterLink(LinkPort& port, int storedPortNumber);

    void setListener(LinkListener* listener) { listener_ = listener; }

    // The open sequence for the current port: select it, set the line, discard
    // waiting input, open if closed, write the start command. A failed open is
    // told to the listener (portOpenFailed); the watchdog tries again.
    void openPort();
    void closePort();

    // "&COM1" to "&COM4". Numbers outside 1 to 4 change nothing.
    void selectFixedPort(int n);
    // The value the port dialog starts with: the current port when 5 or more, else 5.
    int otherPortDialogValue() const;
    // "&Other COM" confirmed with a value; only 5 to 16 are taken. True when taken.
    bool selectOtherPort(unsigned long value);

    // The device behind the current port changed (one chosen by its name): the port is
    // closed and opened again as a port choice does; the marks stay.
    void reopenPort();

    // Frame timer, every kKeepAlivePeriod: one keep-alive byte when a frame came.
    void keepAliveTick();
    // The port's event: a data event gives everything waiting; any other event
    // discards the waiting input unread and gives nothing.
    std::optional<std::vector<std::uint8_t>> receiveEvent();
    // View timer, every kWatchdogPeriod; the caller restarts its timer after.
    void watchdogTick();

    // A key command from the meter panel; fails with the port's reason.
    Status sendCommand(const CommandPacket& packet);

    // A read of receiveEvent held a frame: the meter is talking, the link goes
    // online and answers with a keep-alive at the next tick.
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
    // How the last open of the port went; a success before the first.
    const Status& lastOpen() const { return lastOpen_; }

private:
    void markOnly(int n);
    void setPortCommandsEnabled(bool enabled);
    void clearNoFrameFlags();
    void noteOpen(Status opened);

    LinkPort& port_;
    LinkListener* listener_ = nullptr;

    int portNumber_;
    std::array<bool, kFixedPortCount> portMarks_{};
    std::array<bool, kFixedPortCount> portEnables_{};
    bool otherPortEnabled_ = true;
    // Indexed by port number; only 1 to 16 are ever used.
    std::array<bool, kNoFrameTableSize> noFrame_{};
    bool frameSinceTick_ = false;
    bool meterOffline_ = false;
    Status lastOpen_ = Status::success();
};

} // namespace quelm
