/*
 * Wires a MeterLinkQt to the main window. The constructor makes the bridge the link's listener and
 * sends each received chunk through the ReadingApplier to the recording, the meter panel, the
 * alarm panel and the graph bar. Port open results go to the status bar. The bridge also serves as
 * the meter panel's port writer and the frame's port menu source, so the destructor stops the link
 * before it withdraws those hooks.
 */
#include "app/meter_link_bridge_qt.h"

#include "alarms/alarm_panel.h"
#include "app/main_frame.h"
#include "app/tav_doc.h"
#include "app/tav_view.h"
#include "meter/meter_panel.h"
#include "realtime/graph_bar.h"

namespace quelm {
namespace {

const std::string kPortNotOpen = "The serial port is not open.";
const std::string kWriteFailed = "The key could not be written to the serial port.";
// Long enough to read a reason with a command in it.
constexpr int kOpenFailureMessageMs = 20000;

} // namespace

MeterLinkBridge::MeterLinkBridge(CMainFrame& frame, const MeterLinkOptions& options)
    : frame_(frame), view_(*frame.view()), panel_(*view_.meterPanel()), linkQt_(options),
      naming_(CMSComm::systemNaming(options.device)) {
    // The listener, sinks and receive handler are all set here, before linkQt_.start() at the end,
    // so that the first bytes and the first open result already have somewhere to go.
    MeterLink& link = linkQt_.link();
    link.setListener(this);
    applier_.setSinks({.link = &link,
                       .recording = &view_.recording(),
                       .display = &panel_,
                       .alarms = view_.alarmPanel(),
                       .battery = view_.graphBar()});
    // After each chunk is applied, the frame re-checks its commands' enabled states against the
    // new reading.
    link.setReceiveHandler([this](std::span<const std::uint8_t> bytes, CalendarTime time) {
        applier_.apply(bytes, time);
        frame_.updateCommandUi();
    });

    CMSComm& comm = linkQt_.comm();
    connect(&comm, &CMSComm::portOpened, this,
            [this](const QString& device) { frame_.setLinkStatusText(device); });
    // Sent once per new reason, not at every retry of the watchdog.
    connect(&comm, &CMSComm::openFailed, this, [this](const QString& reason) {
        frame_.setLinkStatusText(reason);
        // The pane is narrow: the whole reason is shown across the bar for a while.
        frame_.showTimedMessage(reason, kOpenFailureMessageMs);
    });

    panel_.setPortWriter(this);
    // This captures the link by reference, and the link lives inside linkQt_, which this bridge
    // owns; the destructor replaces this source with an empty one.
    panel_.setOfflineSource([&link] { return link.meterOffline(); });
    frame_.setPortMenuSource(this);
    linkQt_.start();
    frame_.updateCommandUi();
}

MeterLinkBridge::~MeterLinkBridge() {
    // Stopping first ensures no receive or open signal arrives while the hooks below are being
    // cleared.
    linkQt_.stop();
    panel_.setPortWriter(nullptr);
    panel_.setOfflineSource({});
    frame_.setPortMenuSource(nullptr);
}

std::string MeterLinkBridge::writePacket(const CommandPacket& packet) {
    if (linkQt_.link().sendCommand(packet)) {
        return {};
    }
    // An empty string means success; a failure separates a closed port from a failed write on an
    // open port.
    return linkQt_.comm().isOpen() ? kWriteFailed : kPortNotOpen;
}

void MeterLinkBridge::clearAlarms() {
    applier_.clearAlarms();
}

void MeterLinkBridge::stopRecording() {
    view_.recording().stopForLinkLoss();
}

void MeterLinkBridge::linkLost() {
    panel_.update();
    view_.alarmPanel()->update();
    frame_.updateCommandUi();
}

void MeterLinkBridge::portChanged() {
    frame_.document().updateAllViews();
}

} // namespace quelm
