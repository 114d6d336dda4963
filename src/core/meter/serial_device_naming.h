#pragma once
// Which device a port number stands for. Numbers are what the user picks and
// the settings file keeps; the device is resolved afresh at every open, so an
// adapter plugged in later is found.

#include <functional>
#include <optional>
#include <string>

namespace quelm {

enum class SerialPlatform { Windows, Linux };

class SerialDeviceNaming {
public:
    using ExistsPredicate = std::function<bool(const std::string& path)>;

    SerialDeviceNaming(SerialPlatform platform, ExistsPredicate exists)
        : platform_(platform), exists_(std::move(exists)) {}

    // A device named on the command line is used instead of any port number.
    void setDeviceOverride(std::optional<std::string> device) { override_ = std::move(device); }
    const std::optional<std::string>& deviceOverride() const { return override_; }

    // The device override as given; on Linux a relative path ("meter/tty") is made to
    // start with "./", since the serial port takes a name without a leading "/", "./" or
    // "../" for one in /dev. Else Windows: COMn. Linux: /dev/ttyUSB<n-1> when it exists,
    // else /dev/ttyACM<n-1> when it exists, else /dev/ttyS<n-1>.
    std::string deviceForPort(int portNumber) const;
    // The device the port number stands for by the rule above, whatever device is given
    // instead.
    std::string numberedDevice(int portNumber) const;

private:
    SerialPlatform platform_;
    ExistsPredicate exists_;
    std::optional<std::string> override_;
};

} // namespace quelm
