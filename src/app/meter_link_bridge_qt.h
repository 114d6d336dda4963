#pragma once
// Connects the meter link to the main window: the COM Port menu, the meter
// panel's display and keys, and the status bar's message pane.

#include "app/port_menu_source.h"
#include "meter/meter_link_qt.h"
#include "meter/port_writer.h"
#include "meter/reading_applier.h"

#include <QObject>

#include <memory>

namespace quelm {

class CMainFrame;
class CMeterPanel;
class CTavView;

class MeterLinkBridge final : public QObject,
                              public PortMenuSource,
                              public PortWriter,
                              public LinkListener {
    Q_OBJECT
public:
    // Opens the port with the start command and starts the keep-alive and
    // watchdog timers at once.
    MeterLinkBridge(CMainFrame& frame, const MeterLinkOptions& options);
    ~MeterLinkBridge() override;

    MeterLink& link() { return linkQt_.link(); }
    const ReadingApplier& applier() const { return applier_; }
    // False when a trace file was asked for and cannot be written.
    bool traceOk() const { return linkQt_.traceOk(); }

    // PortMenuSource
    bool portMarked(int n) const override { return linkQt_.link().portMarked(n); }
    bool portCommandEnabled(int n) const override { return linkQt_.link().portCommandEnabled(n); }
    bool otherPortEnabled() const override { return linkQt_.link().otherPortEnabled(); }
    void selectFixedPort(int n) override { linkQt_.link().selectFixedPort(n); }
    int otherPortDialogValue() const override { return linkQt_.link().otherPortDialogValue(); }
    void selectOtherPort(unsigned value) override { linkQt_.link().selectOtherPort(value); }
    std::string deviceForPort(int n) const override { return naming_.deviceForPort(n); }

    // PortWriter
    std::string writePacket(const CommandPacket& packet) override;

    // LinkListener
    void clearAlarms() override;
    void stopRecording() override;
    void linkLost() override;
    void portChanged() override;

private:
    CMainFrame& frame_;
    CTavView& view_;
    CMeterPanel& panel_;
    MeterLinkQt linkQt_;
    SerialDeviceNaming naming_;
    ReadingApplier applier_;
};

} // namespace quelm
