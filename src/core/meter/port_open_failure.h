#pragma once
// Why a serial device could not be opened, in words a user can act on. The link
// itself stays silent and retries; the status bar and the command line show this.

#include <string>

namespace quelm {

enum class PortOpenFailure {
    NoSuchDevice,
    Busy,
    PermissionDenied,
    Other,
};

// Who may use a device, as the file system says.
struct DeviceAccess {
    std::string owner;
    std::string group;
    unsigned permissions = 0; // the nine rwx bits, as in 0660
};

// The group worth joining to use the device: it may read and write, and it is not root
// (joining root is neither useful advice nor safe). Empty when there is none.
std::string groupGrantingAccess(const DeviceAccess& access);

// detail: the system's own text, used for Other. grantingGroup: a group that may read
// and write the device, named in the hint for PermissionDenied; empty when none does.
std::string describePortOpenFailure(PortOpenFailure failure, const std::string& device,
                                    const std::string& grantingGroup, const std::string& detail);

// As above; for PermissionDenied with no group worth joining, says who owns the device and
// its mode instead.
std::string describePortOpenFailure(PortOpenFailure failure, const std::string& device,
                                    const DeviceAccess& access, const std::string& detail);

} // namespace quelm
