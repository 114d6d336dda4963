// The session on a scripted port: a read goes to the consumers, the link goes
// online, and only then do the listeners hear of it; dropped reads say why;
// the watchdog reaches the alarms, the recording and the listeners, and so do
// the reasons the port does not open.

#include "core/meter/meter_session.h"

#include "meter/fake_link_port.h"
#include "support/frame_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quelm {
namespace {

using test::FakeLinkPort;
using test::FrameBuilder;
using ::testing::ElementsAre;

// Logs every call with the link's online state at that moment.
class Witness final : public SessionListener, public RecordingSink, public AlarmSink {
public:
    // Keeps a reference to the session, so each logged call can record the link's offline state at
    // that moment.
    explicit Witness(const MeterSession& session) : session_(session) {}

    std::vector<std::string> calls;
    std::vector<std::string> reasons;

    // Callbacks that carry bytes log the byte count with their name, so tests see both the order
    // and the size.
    void frameDecoded(std::span<const std::uint8_t> bytes, const MeterReading&) override {
        log("frame " + std::to_string(bytes.size()));
    }
    void readDropped(std::span<const std::uint8_t> bytes, std::string_view reason) override {
        log("dropped " + std::to_string(bytes.size()));
        // Copied into a string so the text stays available after the call returns.
        reasons.emplace_back(reason);
    }
    void linkLost() override { log("linkLost"); }
    void portChanged() override { log("portChanged"); }
    void portOpenFailed(const Status& failure) override {
        log("portOpenFailed " + failure.reason());
    }

    void acceptReading(const ChannelValues&, CalendarTime) override { log("record"); }
    void endReceiveEvent() override { log("end"); }
    void stopForLinkLoss() override { log("stopRecording"); }

    void readingArrived(const ChannelValues&, const DisplayUnitState&,
                        const RunningExtremes&) override {
        log("alarms");
    }
    void clearAlarms() override { log("clearAlarms"); }

private:
    void log(const std::string& call) {
        // The offline suffix lets tests tell whether the link went online before or after each
        // call.
        calls.push_back(call + (session_.link().meterOffline() ? " (offline)" : ""));
    }
    const MeterSession& session_;
};

class MeterSessionTest : public ::testing::Test {
protected:
    MeterSessionTest() {
        // One witness serves as the applier's recording and alarm sink and as a session listener,
        // so every call lands in one ordered log.
        applier.setSinks({.recording = &witness, .alarms = &witness});
        session.addListener(witness);
        session.link().openPort();
        // Each later read arrives as a receive event unless a test changes the event.
        port.event = CommEvent::Receive;
    }

    // Places the bytes in the fake port and lets the session handle one receive event at the given
    // time.
    void read(std::vector<std::uint8_t> bytes, CalendarTime time = 0) {
        port.waiting = std::move(bytes);
        session.receiveEvent(time);
    }

    FakeLinkPort port;
    ReadingApplier applier;
    // session is declared after port and applier, which it uses, and witness comes last because it
    // refers to session.
    MeterSession session{port, 1, applier};
    Witness witness{session};
};

TEST_F(MeterSessionTest, ConsumersFirstThenTheLinkGoesOnlineThenTheListeners) {
    // Makes the link offline first, so the log shows the consumers running while it is still
    // offline.
    session.watchdogTick();
    witness.calls.clear();
    read(FrameBuilder().bytes());
    EXPECT_THAT(witness.calls,
                ElementsAre("record (offline)", "alarms (offline)", "end (offline)", "frame 49"));
    EXPECT_TRUE(session.link().frameSinceTick());
    // The frame builder's default reading sets the running air temperature maximum to 22.
    EXPECT_EQ(applier.state().extremes.airTMax, 22.0f);
}

TEST_F(MeterSessionTest, DroppedReadsAreToldWithTheirReason) {
    std::vector<std::uint8_t> badTrailer = FrameBuilder().bytes();
    // Byte 48 is the last of 49, so changing it keeps the header intact and only the trailer check
    // fails.
    badTrailer[48] = 0x00;
    std::vector<std::uint8_t> noHeader = FrameBuilder().bytes();
    noHeader[0] = 0x55;
    read({});
    read({0xAA, 0x61});
    read(noHeader);
    read(badTrailer);
    EXPECT_THAT(witness.reasons,
                ElementsAre("short read: 0 of 49 bytes", "short read: 2 of 49 bytes",
                            "no frame header at the start", "bad trailer 00 at byte 48"));
    // endReceiveEvent precedes each readDropped, so the recording sink closes the event before
    // listeners hear of the drop.
    EXPECT_THAT(witness.calls, ElementsAre("end", "dropped 0", "end", "dropped 2", "end",
                                           "dropped 49", "end", "dropped 49"));
    EXPECT_FALSE(session.link().frameSinceTick());
}

TEST_F(MeterSessionTest, LineErrorsReachNoListener) {
    port.event = CommEvent::LineError;
    read(FrameBuilder().bytes());
    // A line error drops the input before any consumer or listener sees it.
    EXPECT_TRUE(witness.calls.empty());
}

TEST_F(MeterSessionTest, WatchdogClearsAlarmsStopsTheRecordingAndTellsTheListeners) {
    session.watchdogTick();
    // clearAlarms runs while the link is still online, while stopRecording and linkLost come after
    // it went offline.
    EXPECT_THAT(witness.calls,
                ElementsAre("clearAlarms", "stopRecording (offline)", "linkLost (offline)"));
    witness.calls.clear();
    session.link().selectFixedPort(2);
    EXPECT_THAT(witness.calls, ElementsAre("portChanged (offline)"));
}

TEST_F(MeterSessionTest, PortOpenFailuresReachTheListenersOncePerReason) {
    port.openSucceeds = false;
    session.watchdogTick();
    session.watchdogTick();
    // The failure is told once, between stopRecording and linkLost of the first tick; the repeat
    // on the second tick is not told, and there even clearAlarms sees offline.
    EXPECT_THAT(witness.calls, ElementsAre("clearAlarms", "stopRecording (offline)",
                                           "portOpenFailed the fake port refuses to open (offline)",
                                           "linkLost (offline)", "clearAlarms (offline)",
                                           "stopRecording (offline)", "linkLost (offline)"));
}

TEST_F(MeterSessionTest, RemovedListenerHearsNothing) {
    session.removeListener(witness);
    read({0x00});
    EXPECT_THAT(witness.calls, ElementsAre("end")) << "the applier's sinks stay";
}

TEST_F(MeterSessionTest, KeyCommandsCarryThePortsReason) {
    const CommandPacket units = buildCommandPacket(0x6B, 0x28, 0x00);
    EXPECT_TRUE(session.sendCommand(units).ok());
    session.link().closePort();
    // The session passes on the link's status unchanged, reason included.
    EXPECT_EQ(session.sendCommand(units).reason(), kPortNotOpenText);
}

} // namespace
} // namespace quelm
