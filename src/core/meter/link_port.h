#pragma once
// The serial port as the meter link sees it: the few operations the link logic
// needs, so the logic runs the same on a real port, a pseudo-terminal or a test double.

#include "core/common/status.h"
#include "core/meter/serial_line_settings.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quelm {

// Causes of a port event. Only data received is decoded; every other cause
// (a line or device error) makes the link discard what is waiting.
enum class CommEvent {
    None,
    Receive,
    LineError,
};

// The port raises its receive event once this many bytes are waiting.
inline constexpr std::size_t kReceiveThreshold = 50;

// Why a write to a closed port failed, as the user reads it.
inline constexpr const char* kPortNotOpenText = "The serial port is not open.";

class LinkPort {
public:
    virtual ~LinkPort() = default;

    // Selects the port by number; the device it stands for is resolved at open.
    virtual void setCommPort(int portNumber) = 0;
    // Applied now when open, and at every later open.
    virtual void setLineSettings(const SerialLineSettings& settings) = 0;
    virtual void discardInput() = 0;
    virtual bool isOpen() const = 0;
    // Fails when the device does not exist, is busy or may not be opened; the
    // reason says which, for the user.
    virtual Status open() = 0;
    virtual void close() = 0;
    // Fails when the port is not open or the bytes could not be handed to it.
    virtual Status write(std::span<const std::uint8_t> bytes) = 0;
    // Everything waiting, which is then no longer waiting.
    virtual std::vector<std::uint8_t> readAll() = 0;
    // The cause of the last event.
    virtual CommEvent commEvent() const = 0;
};

} // namespace quelm
