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

// detail: the system's own text, used for Other. owningGroup: the group that
// owns the device, named in the hint for PermissionDenied when known.
std::string describePortOpenFailure(PortOpenFailure failure, const std::string& device,
                                    const std::string& owningGroup, const std::string& detail);

} // namespace quelm
