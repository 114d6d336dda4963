#pragma once
// Where the meter session meets the main window. The whole road of one frame
// is wired in meter_link_bridge_qt.cpp.

#include "core/app/port_menu_source.h"
#include "core/meter/port_writer.h"
#include "qt/meter/meter_link_qt.h"

#include <QObject>

namespace quelm {

class CMainFrame;
class CMeterPanel;
class CTavDoc;
class CTavView;

class MeterLinkBridge final : public QObject,
                              public PortMenuSource,
                              public PortWriter,
                              private SessionListener {
    Q_OBJECT
public:
    // Opens the port with the start command and starts the keep-alive and
    // watchdog timers at once.
    MeterLinkBridge(CMainFrame& frame, const MeterLinkOptions& options);
    ~MeterLinkBridge() override;

    MeterSession& session() { return linkQt_.session(); }
    MeterLink& link() { return linkQt_.link(); }
    // Stops the keep-alive and watchdog timers and closes the port.
    void closePort() { linkQt_.stop(); }
    // False when a trace file was asked for and cannot be written.
    bool traceOk() const { return linkQt_.traceOk(); }

    // PortMenuSource
    // A device named on the command line is none of the numbered ports: none is ticked.
    bool portMarked(int n) const override;
    bool portCommandEnabled(int n) const override { return linkQt_.link().portCommandEnabled(n); }
    bool otherPortEnabled() const override { return linkQt_.link().otherPortEnabled(); }
    // A numbered port chosen after a device chosen by name goes back to the numbers.
    void selectFixedPort(int n) override;
    int otherPortDialogValue() const override { return linkQt_.link().otherPortDialogValue(); }
    void selectOtherPort(unsigned value) override;
    std::string deviceForPort(int n) const override;
    std::vector<SerialDeviceEntry> serialDevices() const override;
    std::optional<std::size_t>
    deviceInUse(std::span<const SerialDeviceEntry> devices) const override;
    // Opens the device by its name; the port number that names it now, if any, becomes the
    // port the settings file keeps.
    void selectDevice(const SerialDeviceEntry& device) override;

    // PortWriter
    Status writePacket(const CommandPacket& packet) override;

private:
    // SessionListener
    void frameDecoded(std::span<const std::uint8_t> bytes, const MeterReading& reading) override;
    void readDropped(std::span<const std::uint8_t> bytes, std::string_view reason) override;
    void linkLost() override;
    void portChanged() override;
    void portOpenFailed(const Status& failure) override;

    CMainFrame& frame_;
    CTavDoc& doc_;
    CTavView& view_;
    CMeterPanel& panel_;
    // Returns to the port numbers when a device chosen by name is in use.
    void forgetDeviceChosenByName();

    MeterLinkQt linkQt_;
    // A device of the COM Port menu's list is in use by its name (not one of --device).
    bool deviceChosenByName_ = false;
};

} // namespace quelm
