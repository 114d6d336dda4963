#pragma once
// The serial devices a Linux machine has, as the system names them: each USB adapter by its
// stable name in /dev/serial/by-id (the same name whichever socket it is plugged into), then
// the /dev/ttyUSB* and /dev/ttyACM* that have no such name, each with the maker and model
// the adapter told the kernel (sysfs: the manufacturer and product of the USB device above
// /sys/class/tty/<name>/device). Everything is read under a root folder: "/" on the
// machine, a fake tree in a test. Windows has no such tree: its ports come from Qt.

#include "core/meter/serial_device_naming.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quelm {

struct SerialDeviceEntry {
    // The name to open it by: "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A5XK3RJT-if00-port0",
    // or "/dev/ttyACM0" for a device without a stable name.
    std::string path;
    // The device node the name stands for: "/dev/ttyUSB0".
    std::string device;
    // As the adapter says them; empty where the system does not.
    std::string manufacturer;
    std::string product;

    bool operator==(const SerialDeviceEntry&) const = default;
};

// The stable names in name order, then the device nodes without one, ttyUSB before ttyACM,
// each family by number (ttyUSB2 before ttyUSB10). A stable name whose device is gone is
// left out. Folders that are missing or unreadable list nothing.
std::vector<SerialDeviceEntry> listSerialDevices(const std::filesystem::path& root);

// The menu's text of an entry: its name, then its maker and model in parentheses where the
// system says either: "/dev/ttyACM0 (Arduino (www.arduino.cc) Uno R3)".
std::string serialDeviceLabel(const SerialDeviceEntry& entry);

// The entry that is the device in use: named so, or standing for the same device node (a
// port number's "/dev/ttyUSB0" is the adapter's stable name); none when no entry is.
std::optional<std::size_t> entryInUse(std::span<const SerialDeviceEntry> entries,
                                      const std::string& deviceInUse,
                                      const std::filesystem::path& root);

// The port number whose device is `device` ("/dev/ttyUSB2" is port 3 while it exists), so a
// device chosen by name is also kept in the settings file as a number; none when no port
// from 1 to 16 names it.
std::optional<int> portNumberOfDevice(const SerialDeviceNaming& naming, const std::string& device);

} // namespace quelm
