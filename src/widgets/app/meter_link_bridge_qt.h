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
    void selectFixedPort(int n) override { linkQt_.link().selectFixedPort(n); }
    int otherPortDialogValue() const override { return linkQt_.link().otherPortDialogValue(); }
    void selectOtherPort(unsigned value) override { linkQt_.link().selectOtherPort(value); }
    std::string deviceForPort(int n) const override;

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
    MeterLinkQt linkQt_;
};

} // namespace quelm
