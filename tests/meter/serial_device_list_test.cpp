// The serial devices the COM Port menu lists, read from a fake /dev and /sys tree made the
// way udev and the kernel lay them out.

#include "core/meter/serial_device_list.h"

#include "support/temp_dir.h"
#include "support/windows_skips.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace quelm {
namespace {

namespace fs = std::filesystem;

// Makes any missing parent folders first, so one call creates a file deep in the fake tree; the
// text becomes its contents, as a sysfs attribute file holds one line.
void touch(const fs::path& file, const std::string& text = {}) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

class FakeDeviceTree : public testing::Test {
protected:
    // relative_path() drops the leading "/": joining an absolute path with operator/ would replace
    // the temporary root instead of going under it.
    fs::path at(const char* path) const { return root_.path() / fs::path(path).relative_path(); }
    // An empty regular file stands for each device node in the fake /dev.
    void node(const char* name) { touch(at("/dev") / name); }
    // A link as udev and the kernel make them, relative to its folder unless `target` is
    // absolute.
    void link(const char* path, const char* target) {
        fs::create_directories(at(path).parent_path());
        // create_symlink stores the target as given, so a relative target resolves from the link's
        // own folder, as in the real tree.
        fs::create_symlink(target, at(path));
    }
    // The USB device `usb` with its attributes, the tty `name` at `depth` folders below it
    // (1 for a ttyACM, whose device is the interface; 2 for a ttyUSB, a port below it).
    void usbTty(const char* name, const char* usb, int depth, const char* maker,
                const char* model) {
        const fs::path device = at("/sys/devices/pci0000:00/usb1") / usb;
        // The manufacturer and product files are written only when given, so tests cover a device
        // lacking either.
        if (*maker) {
            touch(device / "manufacturer", std::string(maker) + "\n");
        }
        if (*model) {
            touch(device / "product", std::string(model) + "\n");
        }
        // The interface folder is "<usb>:1.0". For depth 2 the tty's own folder lies one below it,
        // e.g. ttyUSB1 on "1-1" gives .../usb1/1-1/1-1:1.0/ttyUSB1.
        fs::path below = device / (std::string(usb) + ":1.0");
        if (depth == 2) {
            below /= name;
        }
        fs::create_directories(below);
        fs::create_directories(at("/sys/class/tty") / name);
        // The link is relative, from /sys/class/tty/ttyUSB1
        // "../../../devices/pci0000:00/usb1/1-1/1-1:1.0/ttyUSB1", so it resolves inside the
        // temporary root rather than the real /sys.
        fs::create_symlink(fs::relative(below, at("/sys/class/tty") / name),
                           at("/sys/class/tty") / name / "device");
    }

    // The temporary folder every at() path falls under.
    test::TempDir root_;
};

SerialDeviceEntry entry(const char* path, const char* device, const char* maker = "",
                        const char* model = "") {
    // Maker and model default to empty, the case of a device without attribute files.
    return {path, device, maker, model};
}

// Each adapter once: by its stable name where udev gave one, else by its node.
TEST_F(FakeDeviceTree, StableNamesFirstThenNodesWithoutOneWithMakerAndModel) {
#ifdef _WIN32
    // Both the by-id links and the sysfs device links need symlinks.
    GTEST_SKIP() << test::kWindowsHasNoSymlinks;
#else
    // Among these nodes are names the list must drop: ttyS0, tty0, and "ttyUSB" and "ttyUSBx",
    // which lack a number.
    for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyUSB10", "ttyACM0", "ttyACM1",
                             "ttyS0", "ttyUSB", "ttyUSBx", "tty0"}) {
        node(name);
    }
    // Relative targets as udev writes them. The absolute "/dev/ttyUSB2" below is still paired with
    // the fake node in the expected list, so absolute targets are read under the given root.
    link("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A5XK3RJT-if00-port0", "../../ttyUSB1");
    link("/dev/serial/by-id/usb-Arduino__www.arduino.cc__0043_7563-if00", "../../ttyACM0");
    link("/dev/serial/by-id/usb-Prolific_PL2303-if00-port0", "/dev/ttyUSB2");
    // No ttyUSB7 node exists, and this link is absent from the expected list.
    link("/dev/serial/by-id/usb-Unplugged_Adapter-if00-port0", "../../ttyUSB7");
    usbTty("ttyUSB1", "1-1", 2, "FTDI", "FT232R USB UART");
    usbTty("ttyACM0", "1-2", 1, "Arduino (www.arduino.cc)", "");
    usbTty("ttyUSB2", "1-3", 2, "", "USB-Serial Controller");
    // A sysfs entry with neither maker nor model and no by-id link.
    usbTty("ttyACM1", "1-4", 1, "", "");

    // By-id links come first, sorted by name, with maker and model where sysfs gave them. After
    // them come the nodes no link names, ttyUSB in number order (0 before 10) and then ttyACM. The
    // nodes behind the links are not listed a second time.
    const std::vector<SerialDeviceEntry> expected{
        entry("/dev/serial/by-id/usb-Arduino__www.arduino.cc__0043_7563-if00", "/dev/ttyACM0",
              "Arduino (www.arduino.cc)"),
        entry("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A5XK3RJT-if00-port0", "/dev/ttyUSB1",
              "FTDI", "FT232R USB UART"),
        entry("/dev/serial/by-id/usb-Prolific_PL2303-if00-port0", "/dev/ttyUSB2", "",
              "USB-Serial Controller"),
        entry("/dev/ttyUSB0", "/dev/ttyUSB0"),
        entry("/dev/ttyUSB10", "/dev/ttyUSB10"),
        entry("/dev/ttyACM1", "/dev/ttyACM1"),
    };
    EXPECT_EQ(listSerialDevices(root_.path()), expected);
#endif
}

TEST_F(FakeDeviceTree, NodesAloneInNumberOrderAndAMissingTreeListsNothing) {
    // Given out of order. As text "ttyUSB11" sorts before "ttyUSB9", so the expected order shows
    // the number is compared; ttyS1 is dropped.
    for (const char* name : {"ttyACM3", "ttyUSB11", "ttyUSB9", "ttyS1", "ttyACM0"}) {
        node(name);
    }
    const std::vector<SerialDeviceEntry> expected{
        entry("/dev/ttyUSB9", "/dev/ttyUSB9"),
        entry("/dev/ttyUSB11", "/dev/ttyUSB11"),
        entry("/dev/ttyACM0", "/dev/ttyACM0"),
        entry("/dev/ttyACM3", "/dev/ttyACM3"),
    };
    EXPECT_EQ(listSerialDevices(root_.path()), expected);
    // A root that does not exist lists nothing rather than failing.
    EXPECT_TRUE(listSerialDevices(root_.path() / "no-such-root").empty());
}

TEST_F(FakeDeviceTree, TheDeviceInUseIsMarkedByNameByNodeOrThroughALink) {
    // A fixed list; the tree stays empty until the link below, so at first only direct matches can
    // mark an entry.
    const std::vector<SerialDeviceEntry> devices{
        entry("/dev/serial/by-id/usb-FTDI-port0", "/dev/ttyUSB1", "FTDI"),
        entry("/dev/ttyUSB0", "/dev/ttyUSB0"),
        entry("/dev/ttyACM0", "/dev/ttyACM0"),
    };
    struct Case {
        const char* inUse;
        std::optional<std::size_t> marked;
    };
    // A match on an entry's path or on its device marks it, so ttyUSB1 marks the by-id entry 0. An
    // unlisted node, a relative path or a Windows name marks none.
    const Case cases[] = {
        {"/dev/serial/by-id/usb-FTDI-port0", 0},
        {"/dev/ttyUSB1", 0},
        {"/dev/ttyUSB0", 1},
        {"/dev/ttyACM0", 2},
        {"/dev/ttyS0", std::nullopt},
        {"./meter/tty", std::nullopt},
        {"COM3", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entryInUse(devices, c.inUse, root_.path()), c.marked) << c.inUse;
    }
#ifndef _WIN32
    // A name of the user's own, as a udev rule makes one.
    node("ttyACM0");
    // The target "ttyACM0" is relative to /dev, so "/dev/meter" marks entry 2 only by following
    // the link under the fake root.
    link("/dev/meter", "ttyACM0");
    EXPECT_EQ(entryInUse(devices, "/dev/meter", root_.path()), 2u);
#endif
}

TEST(SerialDeviceList, LabelsNameTheDeviceThenWhatTheSystemSaysOfIt) {
    // The label is the path, then maker and model joined by a space in parentheses. Either stands
    // alone when the other is empty, and there are no parentheses when both are. Parentheses
    // inside the maker text are kept as they are.
    const std::pair<SerialDeviceEntry, const char*> cases[] = {
        {entry("/dev/serial/by-id/usb-FTDI-port0", "/dev/ttyUSB0", "FTDI", "FT232R USB UART"),
         "/dev/serial/by-id/usb-FTDI-port0 (FTDI FT232R USB UART)"},
        {entry("/dev/ttyACM0", "/dev/ttyACM0", "Arduino (www.arduino.cc)"),
         "/dev/ttyACM0 (Arduino (www.arduino.cc))"},
        {entry("/dev/ttyUSB3", "/dev/ttyUSB3", "", "CP2102 USB to UART Bridge Controller"),
         "/dev/ttyUSB3 (CP2102 USB to UART Bridge Controller)"},
        {entry("/dev/ttyUSB4", "/dev/ttyUSB4"), "/dev/ttyUSB4"},
    };
    for (const auto& [device, label] : cases) {
        EXPECT_EQ(serialDeviceLabel(device), label);
    }
}

// A device chosen by name is kept in the settings file as the port number that names it.
TEST(SerialDeviceList, TheNumberedPortThatNamesADevice) {
    // The nodes the existence check reports as present.
    const std::set<std::string> present{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0",
                                        "/dev/ttyACM2"};
    const SerialDeviceNaming onLinux(
        SerialPlatform::Linux, [&](const std::string& path) { return present.contains(path); });
    // On Windows the check answers false for every path; COM names are not looked up.
    const SerialDeviceNaming onWindows(SerialPlatform::Windows,
                                       [](const std::string&) { return false; });
    struct Case {
        const SerialDeviceNaming& naming;
        const char* device;
        std::optional<int> port;
    };
    // Port n names ttyUSB(n-1), else ttyACM(n-1), else ttyS(n-1), as the naming tests show.
    // ttyACM2 is port 3 because ttyUSB2 is absent. ttyS5 is port 6 because neither ttyUSB5 nor
    // ttyACM5 exists. ttyS16 would be port 17, past 16, as COM17 is. A by-id path has no number.
    const Case cases[] = {
        {onLinux, "/dev/ttyUSB1", 2},
        {onLinux, "/dev/ttyACM2", 3},
        {onLinux, "/dev/ttyS5", 6},
        {onLinux, "/dev/ttyACM0", std::nullopt}, // port 1 is ttyUSB0
        {onLinux, "/dev/ttyS16", std::nullopt},  // past port 16
        {onLinux, "/dev/serial/by-id/usb-FTDI-port0", std::nullopt},
        {onWindows, "COM7", 7},
        {onWindows, "COM17", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(portNumberOfDevice(c.naming, c.device), c.port) << c.device;
    }
}

} // namespace
} // namespace quelm
