#pragma once
// The serial devices this machine has: on Linux the core's list read from the system's own
// tree (core/meter/serial_device_list.h), on Windows the ports Qt finds with what their
// drivers say of them.

#include "core/meter/serial_device_list.h"

#include <filesystem>
#include <vector>

namespace quelm {

// The root the core's list reads under: the system's.
std::filesystem::path systemDeviceRoot();

std::vector<SerialDeviceEntry> systemSerialDevices();

} // namespace quelm
