#include "core/meter/serial_device_list.h"

#include "core/meter/meter_link.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string_view>
#include <system_error>
#include <tuple>

namespace quelm {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStableNameFolder = "dev/serial/by-id";
constexpr const char* kDeviceFolder = "dev";
constexpr const char* kTtyClassFolder = "sys/class/tty";
// The families listed by their node when udev gave them no stable name, in this order.
constexpr std::string_view kNodeFamilies[] = {"ttyUSB", "ttyACM"};
// A ttyACM's device is its USB interface, a ttyUSB's a port below the interface: the USB
// device that says its maker and model is one or two folders above.
constexpr int kLevelsUpToTheUsbDevice = 2;

// `path` (absolute, as the system names it) in the tree under `root`.
fs::path underRoot(const fs::path& root, const fs::path& path) {
    return root / path.relative_path();
}

// A path in the tree under `root` as the system names it: "/dev/ttyUSB0".
std::string systemPath(const fs::path& root, const fs::path& inTree) {
    return "/" + inTree.lexically_relative(root).generic_string();
}

// The entries of a folder; nothing more once one cannot be read.
std::vector<fs::directory_entry> folderEntries(const fs::path& folder) {
    std::vector<fs::directory_entry> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        found.push_back(*it);
    }
    return found;
}

// The first line of a small text file such as a sysfs attribute; empty when unreadable.
std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

void addMakerAndModel(const fs::path& root, SerialDeviceEntry& entry) {
    const std::string kernelName = fs::path(entry.device).filename().string();
    fs::path folder = root / kTtyClassFolder / kernelName / "device";
    for (int level = 0; level < kLevelsUpToTheUsbDevice; ++level) {
        // Taken by the system, not by the text: ".." after a link is the link target's parent.
        folder /= "..";
        entry.manufacturer = firstLine(folder / "manufacturer");
        entry.product = firstLine(folder / "product");
        if (!entry.manufacturer.empty() || !entry.product.empty()) {
            return;
        }
    }
}

// The device nodes the stable names stand for, in name order.
std::vector<SerialDeviceEntry> stableNames(const fs::path& root) {
    const fs::path folder = root / kStableNameFolder;
    std::vector<SerialDeviceEntry> entries;
    for (const fs::directory_entry& link : folderEntries(folder)) {
        std::error_code linkError;
        if (!link.is_symlink(linkError)) {
            continue;
        }
        const fs::path target = fs::read_symlink(link.path(), linkError);
        if (linkError) {
            continue;
        }
        const fs::path node =
            (target.is_absolute() ? underRoot(root, target) : folder / target).lexically_normal();
        if (!fs::exists(node, linkError)) {
            continue;
        }
        entries.push_back({systemPath(root, link.path()), systemPath(root, node), {}, {}});
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path < b.path; });
    return entries;
}

struct FamilyNode {
    std::size_t family;
    unsigned number;
    std::string name;
};

// The number after a family's name, as in ttyUSB12; none for another name.
std::optional<FamilyNode> familyNode(const std::string& name) {
    for (std::size_t f = 0; f < std::size(kNodeFamilies); ++f) {
        const std::string_view family = kNodeFamilies[f];
        if (!name.starts_with(family) || name.size() == family.size()) {
            continue;
        }
        unsigned number = 0;
        const char* last = name.data() + name.size();
        const auto [end, fault] = std::from_chars(name.data() + family.size(), last, number);
        if (fault == std::errc() && end == last) {
            return FamilyNode{f, number, name};
        }
    }
    return std::nullopt;
}

std::vector<FamilyNode> familyNodes(const fs::path& root) {
    std::vector<FamilyNode> nodes;
    for (const fs::directory_entry& file : folderEntries(root / kDeviceFolder)) {
        if (auto node = familyNode(file.path().filename().string())) {
            nodes.push_back(std::move(*node));
        }
    }
    std::sort(nodes.begin(), nodes.end(), [](const FamilyNode& a, const FamilyNode& b) {
        return std::tie(a.family, a.number) < std::tie(b.family, b.number);
    });
    return nodes;
}

bool sameNode(const fs::path& root, const std::string& a, const std::string& b) {
    if (!fs::path(a).is_absolute() || !fs::path(b).is_absolute()) {
        return false;
    }
    std::error_code error;
    return fs::equivalent(underRoot(root, a), underRoot(root, b), error);
}

} // namespace

std::vector<SerialDeviceEntry> listSerialDevices(const fs::path& root) {
    std::vector<SerialDeviceEntry> entries = stableNames(root);
    for (const FamilyNode& node : familyNodes(root)) {
        const std::string device = systemPath(root, root / kDeviceFolder / node.name);
        const bool named = std::any_of(entries.begin(), entries.end(),
                                       [&](const auto& entry) { return entry.device == device; });
        if (!named) {
            entries.push_back({device, device, {}, {}});
        }
    }
    for (SerialDeviceEntry& entry : entries) {
        addMakerAndModel(root, entry);
    }
    return entries;
}

std::string serialDeviceLabel(const SerialDeviceEntry& entry) {
    std::string makerAndModel = entry.manufacturer;
    if (!entry.product.empty()) {
        makerAndModel += (makerAndModel.empty() ? "" : " ") + entry.product;
    }
    return makerAndModel.empty() ? entry.path : entry.path + " (" + makerAndModel + ")";
}

std::optional<std::size_t> entryInUse(std::span<const SerialDeviceEntry> entries,
                                      const std::string& deviceInUse, const fs::path& root) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].path == deviceInUse || entries[i].device == deviceInUse) {
            return i;
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (sameNode(root, entries[i].device, deviceInUse)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<int> portNumberOfDevice(const SerialDeviceNaming& naming, const std::string& device) {
    for (int n = MeterLink::kFirstPort; n <= MeterLink::kLastPort; ++n) {
        if (naming.numberedDevice(n) == device) {
            return n;
        }
    }
    return std::nullopt;
}

} // namespace quelm
