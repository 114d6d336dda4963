#include "core/meter/serial_device_naming.h"

namespace quelm {

namespace {

// Linux families in the order they are tried; the last is taken even when absent.
constexpr const char* kLinuxFamilies[] = {"/dev/ttyUSB", "/dev/ttyACM", "/dev/ttyS"};

} // namespace

std::string SerialDeviceNaming::deviceForPort(int portNumber) const {
    if (override_) {
        return *override_;
    }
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
