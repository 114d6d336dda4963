/*
 * Checks how a numbered port becomes a device name and the texts shown when a port fails to open.
 * On Linux port n takes the first of ttyUSB(n-1), ttyACM(n-1) and ttyS(n-1) that the existence
 * callback reports, and falls back to ttyS unchecked. On Windows it is COMn with no look-up. An
 * override replaces every number for deviceForPort but not for numberedDevice. Failure texts name
 * the device and a remedy, with a group suggested from the device's owner, group and mode.
 */
#include "core/meter/port_open_failure.h"
#include "core/meter/serial_device_naming.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace quelm {
namespace {

TEST(SerialDeviceNaming, LinuxPrefersUsbThenAcmThenSerial) {
    struct Case {
        std::set<std::string> present;
        int port;
        std::string device;
    };
    // Row four shows the ttyS fallback is given even when nothing exists. With only ttyUSB0
    // present, port 2 looks for ttyUSB1, ttyACM1 and ttyS1, finds none and gives ttyS1. Port 16
    // uses index 15.
    const Case cases[] = {
        {{"/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyS0"}, 1, "/dev/ttyUSB0"},
        {{"/dev/ttyACM0", "/dev/ttyS0"}, 1, "/dev/ttyACM0"},
        {{"/dev/ttyS0"}, 1, "/dev/ttyS0"},
        {{}, 1, "/dev/ttyS0"},
        {{"/dev/ttyUSB0"}, 2, "/dev/ttyS1"},
        {{"/dev/ttyACM15"}, 16, "/dev/ttyACM15"},
    };
    for (const auto& c : cases) {
        // Built anew for each case so its callback sees only that case's set.
        const SerialDeviceNaming naming(SerialPlatform::Linux, [&](const std::string& path) {
            return c.present.contains(path);
        });
        EXPECT_EQ(naming.deviceForPort(c.port), c.device) << c.port;
    }
}

TEST(SerialDeviceNaming, WindowsUsesComNumbers) {
    const SerialDeviceNaming naming(SerialPlatform::Windows, [](const std::string&) {
        // Fails the test if ever called, proving Windows names are made without asking.
        ADD_FAILURE() << "Windows names need no look-up";
        return false;
    });
    EXPECT_EQ(naming.deviceForPort(1), "COM1");
    EXPECT_EQ(naming.deviceForPort(16), "COM16");
}

TEST(SerialDeviceNaming, DeviceOverrideWinsOverAnyNumber) {
    for (const auto platform : {SerialPlatform::Linux, SerialPlatform::Windows}) {
        SerialDeviceNaming naming(platform, [](const std::string&) { return true; });
        naming.setDeviceOverride("/tmp/vmeter/tty");
        // Ports 1 and 9 both give the override, on either platform.
        EXPECT_EQ(naming.deviceForPort(1), "/tmp/vmeter/tty");
        EXPECT_EQ(naming.deviceForPort(9), "/tmp/vmeter/tty");
        // Clearing it with nullopt brings back the numbered name.
        naming.setDeviceOverride(std::nullopt);
        EXPECT_NE(naming.deviceForPort(1), "/tmp/vmeter/tty");
    }
}

// The serial port takes a name without a leading "/", "./" or "../" for a device in /dev:
// a relative path given on the command line is one from the current folder.
TEST(SerialDeviceNaming, ARelativeDevicePathIsTakenFromTheCurrentFolderOnLinux) {
    // A name not starting with "/", "./" or "../" gets "./" in front. ".hidden/meter" counts as a
    // plain name because its dot belongs to the folder name.
    const std::pair<const char*, const char*> onLinux[] = {
        {"dir/meter", "./dir/meter"},         {"meter", "./meter"},
        {".hidden/meter", "./.hidden/meter"}, {"./dir/meter", "./dir/meter"},
        {"../dir/meter", "../dir/meter"},     {"/dev/ttyUSB0", "/dev/ttyUSB0"},
    };
    for (const auto& [given, device] : onLinux) {
        SerialDeviceNaming naming(SerialPlatform::Linux, [](const std::string&) { return true; });
        naming.setDeviceOverride(given);
        EXPECT_EQ(naming.deviceForPort(1), device) << given;
        // The override reads back as given, not in its "./" form.
        EXPECT_EQ(naming.deviceOverride(), given);
    }
    SerialDeviceNaming windows(SerialPlatform::Windows, [](const std::string&) { return true; });
    windows.setDeviceOverride("COM3");
    // Windows names are used as given, with no prefix.
    EXPECT_EQ(windows.deviceForPort(1), "COM3");
}

TEST(PortOpenFailure, EachReasonNamesTheDeviceAndWhatToDo) {
    // The group argument is used only for a refused access and the last argument only for Other;
    // "dialout" never appears in the in-use text.
    EXPECT_EQ(describePortOpenFailure(FailureKind::NotFound, "/dev/ttyUSB0", "", ""),
              "No serial device /dev/ttyUSB0 (is the meter plugged in?)");
    EXPECT_EQ(describePortOpenFailure(FailureKind::InUse, "/dev/ttyUSB0", "dialout", ""),
              "/dev/ttyUSB0 is in use by another program");
    EXPECT_EQ(describePortOpenFailure(FailureKind::AccessDenied, "/dev/ttyUSB0", "dialout", ""),
              "Permission denied on /dev/ttyUSB0: join the group 'dialout' that owns it "
              "(sudo usermod -aG dialout $USER), then log in again");
    // With no group known, the advice is the general one.
    EXPECT_EQ(describePortOpenFailure(FailureKind::AccessDenied, "COM3", "", ""),
              "Permission denied on COM3: ask for read and write access to the device");
    EXPECT_EQ(describePortOpenFailure(FailureKind::Other, "COM3", "", "Unknown error"),
              "Cannot open COM3: Unknown error");
}

// A group is suggested only when its mode bits allow both read and write (0660, 0770) and it is
// not root. 0620 gives the group write alone, 0640 read alone, and 0606 gives others, not the
// group, read and write. An empty access gives no group.
TEST(PortOpenFailure, AGroupIsSuggestedOnlyWhenItMayReadAndWriteAndIsNotRoot) {
    const struct {
        DeviceAccess access;
        const char* group;
    } rows[] = {
        {{"root", "dialout", 0660}, "dialout"},
        {{"root", "uucp", 0770}, "uucp"},
        {{"root", "root", 0660}, ""},
        {{"root", "root", 0600}, ""},
        {{"root", "tty", 0620}, ""},
        {{"root", "dialout", 0640}, ""},
        {{"root", "dialout", 0606}, ""},
        {{"", "", 0}, ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(groupGrantingAccess(row.access), row.group)
            << row.access.group << " " << std::oct << row.access.permissions;
    }
    // With owner, group and mode known but no group granting access, the text gives all three, the
    // mode as four octal digits, and points to an administrator.
    EXPECT_EQ(describePortOpenFailure(FailureKind::AccessDenied, "/dev/ttyS0",
                                      DeviceAccess{"root", "root", 0600}, ""),
              "Permission denied on /dev/ttyS0: it belongs to user root and group root with mode "
              "0600, so no group gives access; ask an administrator for read and write access to "
              "it");
    // An empty DeviceAccess gives the same general advice as an empty group.
    EXPECT_EQ(describePortOpenFailure(FailureKind::AccessDenied, "COM3", DeviceAccess{}, ""),
              "Permission denied on COM3: ask for read and write access to the device");
    // Ownership details change only the access-denied text.
    EXPECT_EQ(describePortOpenFailure(FailureKind::InUse, "/dev/ttyS0",
                                      DeviceAccess{"root", "root", 0600}, ""),
              "/dev/ttyS0 is in use by another program");
}

// The window names the numbered port in front of the reason, which names only the device.
TEST(PortOpenFailure, TheWindowNamesTheNumberedPortWhereTheReasonDoesNot) {
    const std::string missing = "No serial device /dev/ttyS2 (is the meter plugged in?)";
    struct Case {
        std::optional<int> port;
        const char* device;
        std::string shown;
    };
    // "COM<n>: " goes in front when a port is known, on Linux too, e.g. port 12 for ttyUSB11.
    // There is no prefix without a port, nor when the device is itself COM3, which the reason
    // already names.
    const Case cases[] = {
        {3, "/dev/ttyS2", "COM3: " + missing},
        {std::nullopt, "/dev/ttyS2", missing},
        {12, "/dev/ttyUSB11", "COM12: " + missing},
        {3, "COM3", missing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(portOpenFailureText(c.port, c.device, missing), c.shown) << c.device;
    }
}

TEST(SerialDeviceNaming, TheNumberedDeviceIgnoresTheOverride) {
    // Only ttyACM1 exists, so port 2 numbers to it.
    SerialDeviceNaming naming(SerialPlatform::Linux,
                              [](const std::string& path) { return path == "/dev/ttyACM1"; });
    naming.setDeviceOverride("/dev/serial/by-id/usb-meter");
    EXPECT_EQ(naming.numberedDevice(2), "/dev/ttyACM1");
    EXPECT_EQ(naming.deviceForPort(2), "/dev/serial/by-id/usb-meter");
}

} // namespace
} // namespace quelm
