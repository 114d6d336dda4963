#pragma once
// Why a serial device could not be opened, in words a user can act on. The link
// retries and tells its listeners once per new reason; the status bar and the
// command line show it.

#include "core/common/status.h"

#include <optional>
#include <string>

namespace quelm {

// Who may use a device, as the file system says.
struct DeviceAccess {
    std::string owner;
    std::string group;
    unsigned permissions = 0; // the nine rwx bits, as in 0660
};

// The group worth joining to use the device: it may read and write, and it is not root
// (joining root is neither useful advice nor safe). Empty when there is none.
std::string groupGrantingAccess(const DeviceAccess& access);

// kind: NotFound (no such device), InUse (another program holds it), AccessDenied, or
// any other kind for the rest. detail: the system's own text, used for the rest.
// grantingGroup: a group that may read and write the device, named in the hint for
// AccessDenied; empty when none does.
std::string describePortOpenFailure(FailureKind kind, const std::string& device,
                                    const std::string& grantingGroup, const std::string& detail);

// As above; for AccessDenied with no group worth joining, says who owns the device and
// its mode instead.
std::string describePortOpenFailure(FailureKind kind, const std::string& device,
                                    const DeviceAccess& access, const std::string& detail);

// The window's words for a port that did not open: the reason after the name of the
// numbered port in use, which the reason does not say ("COM3: No serial device /dev/ttyS2
// (is the meter plugged in?)"); the reason alone for a device used by its name (no number),
// and where the port's name is its device (COM3 on Windows).
std::string portOpenFailureText(std::optional<int> portNumber, const std::string& device,
                                const std::string& reason);

} // namespace quelm
