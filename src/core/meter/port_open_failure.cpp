/*
 * Builds the sentence shown to the user for a port that would not open. The DeviceAccess overload
 * looks for a group that grants both read and write. Only for access denied with no such group and
 * a known owner does it spell out owner, group and mode; otherwise it hands over to the group-name
 * overload, which picks a sentence by failure kind. portOpenFailureText then puts the COM name in
 * front when it differs from the device.
 */
#include "core/meter/port_open_failure.h"

#include "core/common/value_format.h"

#include <cstdio>

namespace quelm {

namespace {

constexpr unsigned kGroupReadWrite = 060;
constexpr const char* kSuperUserGroup = "root";

std::string octalMode(unsigned permissions) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", permissions & 0777u);
    return text;
}

} // namespace

// Only a named, non-root group holding both group read and write bits counts: mode 0660 qualifies,
// while 0640 or 0600 give an empty string.
std::string groupGrantingAccess(const DeviceAccess& access) {
    if (access.group.empty() || access.group == kSuperUserGroup ||
        (access.permissions & kGroupReadWrite) != kGroupReadWrite) {
        return {};
    }
    return access.group;
}

std::string describePortOpenFailure(FailureKind kind, const std::string& device,
                                    const DeviceAccess& access, const std::string& detail) {
    const std::string group = groupGrantingAccess(access);
    if (kind != FailureKind::AccessDenied || !group.empty() || access.owner.empty()) {
        return describePortOpenFailure(kind, device, group, detail);
    }
    return "Permission denied on " + device + ": it belongs to user " + access.owner +
           " and group " + (access.group.empty() ? std::string("(unknown)") : access.group) +
           " with mode " + octalMode(access.permissions) +
           ", so no group gives access; ask an administrator for read and write access to it";
}

std::string describePortOpenFailure(FailureKind kind, const std::string& device,
                                    const std::string& grantingGroup, const std::string& detail) {
    switch (kind) {
    case FailureKind::NotFound:
        return "No serial device " + device + " (is the meter plugged in?)";
    case FailureKind::InUse:
        return device + " is in use by another program";
    case FailureKind::AccessDenied:
        if (grantingGroup.empty()) {
            return "Permission denied on " + device +
                   ": ask for read and write access to the device";
        }
        return "Permission denied on " + device + ": join the group '" + grantingGroup +
               "' that owns it (sudo usermod -aG " + grantingGroup + " $USER), then log in again";
    default:
        break;
    }
    // Kinds without their own case end up here, with the detail added only when there is one.
    return "Cannot open " + device + (detail.empty() ? std::string() : ": " + detail);
}

// With no number, the reason stands alone. Port 3 with device "COM3" also gives the reason alone,
// while any other device name gets "COM3: " in front of it.
std::string portOpenFailureText(std::optional<int> portNumber, const std::string& device,
                                const std::string& reason) {
    if (!portNumber) {
        return reason;
    }
    const std::string portName = "COM" + fmt::printfInt("%d", *portNumber);
    return portName == device ? reason : portName + ": " + reason;
}

} // namespace quelm
