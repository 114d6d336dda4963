// The main window on a real pseudo-terminal: the virtual meter's frames reach
// the meter panel, its keys reach the meter, and a missing device is explained.

#include "core/app/tav_doc.h"
#include "qt/files/documents_folder_qt.h"
#include "support/modal_dialog_responder.h"
#include "support/qt_spin.h"
#include "virtual_meter/pty_meter_server.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/meter_link_bridge_qt.h"
#include "widgets/app/tav_view.h"
#include "widgets/meter/meter_key_button.h"
#include "widgets/meter/meter_panel.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>

namespace quelm {
namespace {

using namespace std::chrono_literals;
using test::spinUntil;

// Collects the commands the virtual meter reports to its observer. Both `add` and `heardPacket`
// take the lock, so the observer can append while the test polls from its own loop.
class HeardCommands {
public:
    void add(const vmeter::MeterCommand& c) {
        std::lock_guard lock(mutex_);
        heard_.push_back(c);
    }
    // Scans every command heard so far and matches only commands of kind Packet. A command of
    // another kind never counts, even if its packet field is equal. Returns false until a match
    // arrives, which is why callers wrap it in `spinUntil`.
    bool heardPacket(const KeyCommand& packet) {
        std::lock_guard lock(mutex_);
        for (const auto& c : heard_) {
            if (c.kind == vmeter::MeterCommand::Kind::Packet && c.packet == packet) {
                return true;
            }
        }
        return false;
    }

private:
    std::mutex mutex_;
    std::vector<vmeter::MeterCommand> heard_;
};

// Returns the first button on the panel whose key matches, or nullptr when the panel has no button
// for that key.
CMeterKeyButton* keyButton(const CMeterPanel& panel, MeterKey key) {
    for (CMeterKeyButton* b : panel.keys()) {
        if (b->key() == key) {
            return b;
        }
    }
    return nullptr;
}

// `doc` is declared before `frame`, so it is built first and is complete when the frame receives
// it. The frame is destroyed first, in reverse order.
class MeterLinkBridgeTest : public testing::Test {
protected:
    // Dereferences the view and its meter panel without checks, so it relies on the frame having
    // built both.
    CMeterPanel& panel() { return *frame.view()->meterPanel(); }

    CTavDoc doc{documentsFolder()};
    CMainFrame frame{doc};
};

TEST_F(MeterLinkBridgeTest, FramesReachThePanelAndKeysReachTheMeter) {
    HeardCommands heard;
    vmeter::PtyMeterServer server;
    // Every command the server receives is recorded, so the test can later look for the exact
    // packet a key click sends.
    server.setCommandObserver([&](const vmeter::MeterCommand& c) { heard.add(c); });
    const Status started = server.start();
    ASSERT_TRUE(started.ok()) << started.reason();

    MeterLinkOptions options;
    options.device = server.devicePath();
    // The bridge opens the link by device path, and its constructor already sets the message pane.
    MeterLinkBridge bridge(frame, options);
    EXPECT_EQ(frame.messagePaneText().toStdString(), server.devicePath());
    EXPECT_TRUE(frame.messagePaneShowsWholeText()) << server.devicePath();
    // The device given by path is none of the numbered ports.
    for (const CommandId id : {cmd::kCom1, cmd::kCom2, cmd::kCom3, cmd::kCom4}) {
        EXPECT_FALSE(frame.commandAction(id)->isChecked()) << id;
    }

    // "PC-LINK" in the panel's link text is the sign that frames are arriving. Only after it
    // appears is the main value expected to be filled.
    ASSERT_TRUE(spinUntil([&] { return panel().displayState().texts.link == "PC-LINK"; }, 5s));
    EXPECT_FALSE(panel().displayState().texts.mainValue.empty());
    // While the meter talks, the port cannot be changed.
    EXPECT_FALSE(frame.commandAction(cmd::kCom1)->isEnabled());
    EXPECT_FALSE(frame.commandAction(cmd::kOtherCom)->isEnabled());

    std::vector<QString> errors;
    // Errors go into `errors` instead of being shown. An empty list after the click means the key
    // was sent without complaint.
    panel().setErrorReporter([&](const QString& m) { errors.push_back(m); });
    QTest::mouseClick(keyButton(panel(), MeterKey::Units), Qt::LeftButton);
    // The server must receive exactly these three bytes as one Packet command within 3 seconds of
    // the Units click.
    EXPECT_TRUE(spinUntil([&] { return heard.heardPacket({0x6B, 0x28, 0x00}); }, 3s));
    EXPECT_TRUE(errors.empty());
}

TEST_F(MeterLinkBridgeTest, MissingDeviceIsExplainedAndTheMeterShownOffline) {
    MeterLinkOptions options;
    options.device = "/nonexistent/ttyQUELM";
    // The device does not exist, so opening fails while the bridge is being constructed.
    MeterLinkBridge bridge(frame, options);
    EXPECT_TRUE(frame.messagePaneText().contains(QStringLiteral("/nonexistent/ttyQUELM")));
    // The pane is too narrow for the whole reason: it is shown across the bar as well.
    frame.show();
    // The timed message is awaited only after the window is shown. It carries the whole reason:
    // the path and a hint to plug the meter in.
    EXPECT_TRUE(spinUntil([&] { return !frame.timedMessageText().isEmpty(); }, 2s));
    EXPECT_EQ(frame.timedMessageText(),
              QStringLiteral("No serial device /nonexistent/ttyQUELM (is the meter plugged in?)"));
    // The COM3 command's status tip holds the device string given in the options.
    EXPECT_EQ(frame.commandAction(cmd::kCom3)->statusTip(),
              QStringLiteral("/nonexistent/ttyQUELM"));

    std::vector<QString> errors;
    panel().setErrorReporter([&](const QString& m) { errors.push_back(m); });
    // With no open port, a key click sends nothing and reports exactly one error.
    QTest::mouseClick(keyButton(panel(), MeterKey::Units), Qt::LeftButton);
    EXPECT_EQ(errors, std::vector<QString>{QStringLiteral("The serial port is not open.")});

    // The first watchdog tick finds no frame.
    ASSERT_TRUE(spinUntil([&] { return bridge.link().meterOffline(); }, 5s));
    // `grab()` makes the panel render once before its offline state is read.
    panel().grab();
    EXPECT_TRUE(panel().displayState().offline);
    // Once the meter is offline, the port commands are enabled again.
    EXPECT_TRUE(frame.commandAction(cmd::kCom1)->isEnabled());
}

// A numbered port is named in front of the reason; a device chosen by its name from the COM
// Port menu's list is opened instead, and a numbered port chosen after it is used again.
TEST_F(MeterLinkBridgeTest, ANumberedPortIsNamedWhenItFailsAndADeviceChosenByNameIsUsed) {
    MeterLinkOptions options;
    options.storedPortNumber = 16;
    // No device path is given, so the stored number 16 chooses the device through
    // `deviceForPort(16)`.
    MeterLinkBridge bridge(frame, options);
    frame.show();
    ASSERT_TRUE(spinUntil([&] { return !frame.timedMessageText().isEmpty(); }, 2s));
    const QString device = QString::fromStdString(bridge.deviceForPort(16));
    // The failure text starts with the port's name, "COM16: ", and also names the device that
    // number maps to.
    EXPECT_TRUE(frame.timedMessageText().startsWith(QStringLiteral("COM16: ")))
        << frame.timedMessageText().toStdString();
    EXPECT_TRUE(frame.timedMessageText().contains(device));
    EXPECT_FALSE(bridge.link().lastOpen().ok());

    vmeter::PtyMeterServer server;
    ASSERT_TRUE(server.start().ok());
    // The entry names the pty path in its first two fields and leaves the other two empty.
    const SerialDeviceEntry pty{server.devicePath(), server.devicePath(), "", ""};
    bridge.selectDevice(pty);
    EXPECT_EQ(frame.messagePaneText().toStdString(), server.devicePath());
    // With the pty open, the one-entry list reports its index 0 as the device in use.
    EXPECT_EQ(bridge.deviceInUse(std::span(&pty, 1)), 0u);
    ASSERT_TRUE(spinUntil([&] { return panel().displayState().texts.link == "PC-LINK"; }, 5s));
    EXPECT_EQ(bridge.link().portNumber(), 16) << "no number names it: the settings keep 16";
    // A device chosen by name marks none of the fixed ports 1 to `kFixedPortCount`.
    for (int n = 1; n <= MeterLink::kFixedPortCount; ++n) {
        EXPECT_FALSE(bridge.portMarked(n)) << n;
    }

    // Port 2 maps to the same device as the system naming with no override, not to the pty. After
    // this, the pty entry is no longer in use.
    bridge.selectFixedPort(2);
    EXPECT_EQ(bridge.deviceForPort(2), CMSComm::systemNaming(std::nullopt).deviceForPort(2));
    EXPECT_NE(bridge.deviceForPort(2), server.devicePath());
    EXPECT_TRUE(bridge.portMarked(2));
    EXPECT_EQ(bridge.deviceInUse(std::span(&pty, 1)), std::nullopt);
}

// Run with the live graph in sight, and in a window at its first, small size,
// where the panels cover the graph and it is never painted: both record.
class RecordingOverTheLink : public MeterLinkBridgeTest,
                             public testing::WithParamInterface<QSize> {};

// Runs once at 1280 x 800 and once with an invalid `QSize`, which skips the resize and leaves the
// window at its first size.
TEST_P(RecordingOverTheLink, RunRecordsTheMeterAndStopEndsIt) {
    // The server is given a period of 250 ms; the test then waits for the link and for recorded
    // samples.
    vmeter::PtyMeterServer server(vmeter::PtyMeterServer::Options{.periodMs = 250});
    const Status started = server.start();
    ASSERT_TRUE(started.ok()) << started.reason();
    MeterLinkOptions options;
    options.device = server.devicePath();
    MeterLinkBridge bridge(frame, options);
    RecordingControl& recording = doc.live().recording();
    if (GetParam().isValid()) {
        frame.resize(GetParam());
    }
    frame.show();

    // Run stays disabled until the meter has been heard. It is then awaited for up to 5 seconds.
    EXPECT_FALSE(frame.commandAction(cmd::kRun)->isEnabled()) << "no meter heard yet";
    ASSERT_TRUE(spinUntil([&] { return frame.commandAction(cmd::kRun)->isEnabled(); }, 5s));

    // The responder is installed before `runCommand`, because the rate dialog is modal and the
    // call does not return until it is answered. It types "1" into the dialog's first line edit
    // and accepts.
    test::ModalResponder rate([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("1"));
        static_cast<QDialog*>(dialog)->accept();
    });
    frame.runCommand(cmd::kRun);
    EXPECT_TRUE(frame.commandAction(cmd::kStop)->isEnabled());
    // Waits up to 6 seconds for at least two committed samples at the rate of 1 entered above.
    ASSERT_TRUE(spinUntil([&] { return recording.store().sampleCount() >= 2; }, 6s));

    frame.runCommand(cmd::kStop);
    const int recorded = recording.store().sampleCount();
    EXPECT_FALSE(frame.commandAction(cmd::kStop)->isEnabled());
    // After 1.5 seconds with the meter still sending, the sample count must not have moved past
    // the value taken at Stop.
    test::spinFor(1500ms);
    EXPECT_EQ(recording.store().sampleCount(), recorded) << "nothing is committed after Stop";
    EXPECT_GT(recording.store().committed(AirT)[0], 15.0f) << "the meter's air temperature";
    // The data number shown equals the committed sample count as text, for example "2" after two
    // samples. The rate reads back as "1", the value typed.
    EXPECT_EQ(recording.readouts().dataNo, std::to_string(recorded));
    EXPECT_EQ(recording.readouts().sampleRate, "1");
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, RecordingOverTheLink,
                         testing::Values(QSize(1280, 800), QSize()));
;

} // namespace
} // namespace quelm
