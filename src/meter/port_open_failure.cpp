/*
 * Turns a port-open failure kind into a one-line message naming the device, with a hint the user
 * can act on.
 */
#include "meter/port_open_failure.h"

namespace quelm {

std::string describePortOpenFailure(PortOpenFailure failure, const std::string& device,
                                    const std::string& owningGroup, const std::string& detail) {
    switch (failure) {
    case PortOpenFailure::NoSuchDevice:
        return "No serial device " + device + " (is the meter plugged in?)";
    case PortOpenFailure::Busy:
        return device + " is in use by another program";
    case PortOpenFailure::PermissionDenied:
        // With no known owning group the hint cannot name one, so it only asks for access.
        if (owningGroup.empty()) {
            return "Permission denied on " + device +
                   ": ask for read and write access to the device";
        }
        return "Permission denied on " + device + ": join the group '" + owningGroup +
               "' that owns it (sudo usermod -aG " + owningGroup + " $USER), then log in again";
    case PortOpenFailure::Other:
        break;
    }
    // Other ends here; the system's detail follows a colon only when present, so device "X" with
    // an empty detail gives "Cannot open X".
    return "Cannot open " + device + (detail.empty() ? std::string() : ": " + detail);
}

} // namespace quelm
