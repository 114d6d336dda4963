/*
 * Lists this machine's serial devices. On Windows, each port Qt reports becomes an entry whose
 * first two fields are both the port name, followed by its manufacturer and description.
 * Elsewhere, the core's list is read under the root "/".
 */
#include "qt/meter/serial_device_list_qt.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QSerialPortInfo>
#endif

namespace quelm {

std::filesystem::path systemDeviceRoot() {
    return std::filesystem::path("/");
}

std::vector<SerialDeviceEntry> systemSerialDevices() {
#ifdef Q_OS_WIN
    std::vector<SerialDeviceEntry> devices;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        const std::string name = port.portName().toStdString();
        devices.push_back(
            {name, name, port.manufacturer().toStdString(), port.description().toStdString()});
    }
    return devices;
#else
    return listSerialDevices(systemDeviceRoot());
#endif
}

} // namespace quelm
