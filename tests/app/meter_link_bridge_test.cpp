// The main window on a real pseudo-terminal: the virtual meter's frames reach
// the meter panel, its keys reach the meter, and a missing device is explained.

#include "app/main_frame.h"
#include "app/meter_link_bridge_qt.h"
#include "app/tav_doc.h"
#include "app/tav_view.h"
#include "meter/meter_key_button.h"
#include "meter/meter_panel.h"
#include "pty_meter_server.h"
#include "support/qt_spin.h"

#include <QTest>

#include <gtest/gtest.h>

#include <mutex>

namespace quelm {
namespace {

using namespace std::chrono_literals;
using test::spinUntil;

class HeardCommands {
public:
    void add(const vmeter::MeterCommand& c) {
        std::lock_guard lock(mutex_);
        heard_.push_back(c);
    }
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

CMeterKeyButton* keyButton(const CMeterPanel& panel, MeterKey key) {
    for (CMeterKeyButton* b : panel.keys()) {
        if (b->key() == key) {
            return b;
        }
    }
    return nullptr;
}

class MeterLinkBridgeTest : public testing::Test {
protected:
    CMeterPanel& panel() { return *frame.view()->meterPanel(); }

    CTavDoc doc;
    CMainFrame frame{doc};
};

TEST_F(MeterLinkBridgeTest, FramesReachThePanelAndKeysReachTheMeter) {
    HeardCommands heard;
    vmeter::PtyMeterServer server;
    server.setCommandObserver([&](const vmeter::MeterCommand& c) { heard.add(c); });
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;

    MeterLinkOptions options;
    options.device = server.devicePath();
    MeterLinkBridge bridge(frame, options);
    EXPECT_EQ(frame.messagePaneText().toStdString(), server.devicePath());

    ASSERT_TRUE(spinUntil([&] { return panel().displayState().texts.link == "PC-LINK"; }, 5s));
    EXPECT_FALSE(panel().displayState().texts.mainValue.empty());
    // While the meter talks, the port cannot be changed.
    EXPECT_FALSE(frame.commandAction(cmd::kCom1)->isEnabled());
    EXPECT_FALSE(frame.commandAction(cmd::kOtherCom)->isEnabled());

    std::vector<QString> errors;
    panel().setErrorReporter([&](const QString& m) { errors.push_back(m); });
    QTest::mouseClick(keyButton(panel(), MeterKey::Units), Qt::LeftButton);
    EXPECT_TRUE(spinUntil([&] { return heard.heardPacket({0x6B, 0x28, 0x00}); }, 3s));
    EXPECT_TRUE(errors.empty());
}

TEST_F(MeterLinkBridgeTest, MissingDeviceIsExplainedAndTheMeterShownOffline) {
    MeterLinkOptions options;
    options.device = "/nonexistent/ttyQUELM";
    MeterLinkBridge bridge(frame, options);
    EXPECT_TRUE(frame.messagePaneText().contains(QStringLiteral("/nonexistent/ttyQUELM")));
    EXPECT_EQ(frame.commandAction(cmd::kCom3)->statusTip(),
              QStringLiteral("/nonexistent/ttyQUELM"));

    std::vector<QString> errors;
    panel().setErrorReporter([&](const QString& m) { errors.push_back(m); });
    QTest::mouseClick(keyButton(panel(), MeterKey::Units), Qt::LeftButton);
    EXPECT_EQ(errors, std::vector<QString>{QStringLiteral("The serial port is not open.")});

    // The first watchdog tick finds no frame.
    ASSERT_TRUE(spinUntil([&] { return bridge.link().meterOffline(); }, 5s));
    panel().grab();
    EXPECT_TRUE(panel().displayState().offline);
    EXPECT_TRUE(frame.commandAction(cmd::kCom1)->isEnabled());
}

} // namespace
} // namespace quelm
