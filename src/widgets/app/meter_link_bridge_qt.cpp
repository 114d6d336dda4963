#include "widgets/app/meter_link_bridge_qt.h"

#include "core/app/tav_doc.h"
#include "core/meter/port_open_failure.h"
#include "qt/meter/serial_device_list_qt.h"
#include "widgets/alarms/alarm_panel.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/tav_view.h"
#include "widgets/meter/meter_panel.h"
#include "widgets/realtime/graph_bar.h"

namespace quelm {
namespace {

// Long enough to read a reason with a command in it.
constexpr int kOpenFailureMessageMs = 20000;

} // namespace

// The road of one frame, from the port to every panel:
//
//   CMSComm raises its receive event once 50 bytes wait       (meter/ms_comm)
//   -> MeterLinkQt stamps it with the time                    (meter/meter_link_qt)
//   -> MeterSession::receiveEvent                             (meter/meter_session)
//   -> MeterLink::receiveEvent gives back everything waiting  (meter/meter_link)
//   -> ReadingApplier::apply of the document's live session (session/live_session)
//      decodes with the session's decoder state, then tells
//        1. the session's RecordingControl: staging slot, fresh-store handshake
//        2. the meter panel: the sixteen display texts
//        3. the graph bar: the battery read-out
//        4. the session's AlarmMonitor: extreme texts and alarm flags against
//           the document's limits, shown by the alarm panel (flags when they change)
//        5. the recording's capacity check, frame or not
//   -> MeterLink::frameArrived: the link goes online (keep-alive at the next tick,
//      port commands locked)
//   -> the meter session's listeners: this bridge refreshes the commands' state,
//      after a dropped read too (the capacity check may have ended a recording).
//
// The sample timer later commits the staged reading; the view has the live session
// keep the journal, then the views repaint. A port that does not open reaches this
// bridge as portOpenFailed, once per new reason.
MeterLinkBridge::MeterLinkBridge(CMainFrame& frame, const MeterLinkOptions& options)
    : frame_(frame), doc_(frame.document()), view_(*frame.view()), panel_(*view_.meterPanel()),
      linkQt_(options, doc_.live().reading()) {
    doc_.live().showReadingsOn(&panel_, view_.graphBar());
    linkQt_.session().addListener(*this);

    connect(&linkQt_.comm(), &CMSComm::portOpened, this,
            [this](const QString& device) { frame_.setLinkStatusText(device); });

    panel_.setPortWriter(this);
    MeterLink& link = linkQt_.link();
    panel_.setOfflineSource([&link] { return link.meterOffline(); });
    frame_.setPortMenuSource(this);
    linkQt_.start();
    frame_.updateCommandUi();
}

MeterLinkBridge::~MeterLinkBridge() {
    linkQt_.stop();
    linkQt_.session().removeListener(*this);
    doc_.live().showReadingsOn(nullptr, nullptr);
    panel_.setPortWriter(nullptr);
    panel_.setOfflineSource({});
    frame_.setPortMenuSource(nullptr);
}

bool MeterLinkBridge::portMarked(int n) const {
    return !linkQt_.comm().naming().deviceOverride() && linkQt_.link().portMarked(n);
}

std::string MeterLinkBridge::deviceForPort(int n) const {
    return linkQt_.comm().naming().deviceForPort(n);
}

void MeterLinkBridge::forgetDeviceChosenByName() {
    if (deviceChosenByName_) {
        linkQt_.comm().setDeviceOverride(std::nullopt);
        deviceChosenByName_ = false;
    }
}

void MeterLinkBridge::selectFixedPort(int n) {
    if (n >= MeterLink::kFirstPort && n <= MeterLink::kFixedPortCount) {
        forgetDeviceChosenByName();
    }
    linkQt_.link().selectFixedPort(n);
}

void MeterLinkBridge::selectOtherPort(unsigned value) {
    if (value >= static_cast<unsigned>(MeterLink::kFirstOtherPort) &&
        value <= static_cast<unsigned>(MeterLink::kLastPort)) {
        forgetDeviceChosenByName();
    }
    linkQt_.link().selectOtherPort(value);
}

std::vector<SerialDeviceEntry> MeterLinkBridge::serialDevices() const {
    return systemSerialDevices();
}

std::optional<std::size_t>
MeterLinkBridge::deviceInUse(std::span<const SerialDeviceEntry> devices) const {
    const MeterLink& link = linkQt_.link();
    return entryInUse(devices, deviceForPort(link.portNumber()), systemDeviceRoot());
}

void MeterLinkBridge::selectDevice(const SerialDeviceEntry& device) {
    MeterLink& link = linkQt_.link();
    linkQt_.comm().setDeviceOverride(device.path);
    deviceChosenByName_ = true;
    const auto number = portNumberOfDevice(linkQt_.comm().naming(), device.device);
    if (!number) {
        link.reopenPort();
    } else if (*number <= MeterLink::kFixedPortCount) {
        link.selectFixedPort(*number);
    } else {
        link.selectOtherPort(static_cast<unsigned>(*number));
    }
}

Status MeterLinkBridge::writePacket(const CommandPacket& packet) {
    return linkQt_.session().sendCommand(packet);
}

void MeterLinkBridge::frameDecoded(std::span<const std::uint8_t>, const MeterReading&) {
    frame_.updateCommandUi();
}

void MeterLinkBridge::readDropped(std::span<const std::uint8_t>, std::string_view) {
    frame_.updateCommandUi();
}

void MeterLinkBridge::linkLost() {
    panel_.update();
    view_.alarmPanel()->update();
    frame_.updateCommandUi();
}

void MeterLinkBridge::portChanged() {
    doc_.updateAllViews();
}

void MeterLinkBridge::portOpenFailed(const Status& failure) {
    const SerialDeviceNaming& naming = linkQt_.comm().naming();
    const int port = linkQt_.link().portNumber();
    const std::optional<int> numbered =
        naming.deviceOverride() ? std::nullopt : std::optional<int>(port);
    const QString reason = QString::fromStdString(
        portOpenFailureText(numbered, naming.deviceForPort(port), failure.reason()));
    frame_.setLinkStatusText(reason);
    // The pane is narrow: the whole reason is shown across the bar for a while.
    frame_.showTimedMessage(reason, kOpenFailureMessageMs);
}

} // namespace quelm
