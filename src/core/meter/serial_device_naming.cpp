#include "core/meter/serial_device_naming.h"

#include <string_view>

namespace quelm {

namespace {

// Linux families in the order they are tried; the last is taken even when absent.
constexpr const char* kLinuxFamilies[] = {"/dev/ttyUSB", "/dev/ttyACM", "/dev/ttyS"};
// The starts of a path that the serial port takes as a path rather than a name in /dev.
constexpr std::string_view kPathStarts[] = {"/", "./", "../"};
constexpr const char* kCurrentFolder = "./";

std::string linuxDevicePath(const std::string& device) {
    for (const std::string_view start : kPathStarts) {
        if (device.starts_with(start)) {
            return device;
        }
    }
    return kCurrentFolder + device;
}

} // namespace

std::string SerialDeviceNaming::deviceForPort(int portNumber) const {
    if (override_) {
        return platform_ == SerialPlatform::Linux ? linuxDevicePath(*override_) : *override_;
    }
    return numberedDevice(portNumber);
}

std::string SerialDeviceNaming::numberedDevice(int portNumber) const {
    if (platform_ == SerialPlatform::Windows) {
        return "COM" + std::to_string(portNumber);
    }
    const std::string index = std::to_string(portNumber - 1);
    for (const char* family : kLinuxFamilies) {
        std::string candidate = family + index;
        if (exists_(candidate)) {
            return candidate;
        }
    }
    return std::string(std::end(kLinuxFamilies)[-1]) + index;
}

} // namespace quelm
