#pragma once
// What the "&COM Port" menu needs of the meter link: the state behind its marks
// and enables, the ways to choose a port, the device a number names, and the serial
// devices the machine has.

#include "core/meter/serial_device_list.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quelm {

class PortMenuSource {
public:
    virtual ~PortMenuSource() = default;

    // Radio mark and enable state of "&COMn", n = 1 to 4.
    virtual bool portMarked(int n) const = 0;
    virtual bool portCommandEnabled(int n) const = 0;
    virtual bool otherPortEnabled() const = 0;

    virtual void selectFixedPort(int n) = 0;
    // The value the port dialog starts with.
    virtual int otherPortDialogValue() const = 0;
    // The value the user confirmed; values the link does not take change nothing.
    virtual void selectOtherPort(unsigned value) = 0;

    // The device port number n stands for, e.g. "/dev/ttyUSB0" or "COM1".
    virtual std::string deviceForPort(int n) const = 0;

    // The serial devices this machine has now (serial_device_list.h), and which of them is
    // the one in use; they are chosen while the numbered ports are (otherPortEnabled).
    virtual std::vector<SerialDeviceEntry> serialDevices() const = 0;
    virtual std::optional<std::size_t>
    deviceInUse(std::span<const SerialDeviceEntry> devices) const = 0;
    // Uses the device by its name from now on, as --device does.
    virtual void selectDevice(const SerialDeviceEntry& device) = 0;
};

} // namespace quelm
