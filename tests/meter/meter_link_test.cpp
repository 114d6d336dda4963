/*
 * Drives MeterLink against a FakeLinkPort that logs each port operation and keeps each write, and
 * a RecordingListener that logs each callback by name. The tests pin down the open sequence and
 * how often open failures are told. They also cover the stored-port fallback, keep-alive and
 * watchdog timing, receive handling, and the fixed and other port commands with their marks and
 * no-frame table. The fixture opens nothing by itself: each test calls openPort, startAndForget or
 * a tick method to reach the state it needs.
 */
#include "core/meter/meter_link.h"

#include "meter/fake_link_port.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quelm {
namespace {

using test::FakeLinkPort;
using ::testing::ElementsAre;

// The eleven-byte start command that each open sequence writes, compared byte for byte with the
// fake port's writes.
const std::vector<std::uint8_t> kStart{0xFF, 0xAA, 0x55, 0x63, 0x63, 0x00,
                                       0x00, 0x00, 0xC6, 0x00, 0xFF};
// The single byte a keep-alive tick writes when a frame came since the previous tick.
const std::vector<std::uint8_t> kKeepAlive{0x11};

// Records listener callbacks in order as plain strings, so a test can compare a whole sequence
// with ElementsAre; portOpenFailed also carries the failure reason.
class RecordingListener final : public LinkListener {
public:
    std::vector<std::string> calls;
    void clearAlarms() override { calls.push_back("clearAlarms"); }
    void stopRecording() override { calls.push_back("stopRecording"); }
    void linkLost() override { calls.push_back("linkLost"); }
    void portChanged() override { calls.push_back("portChanged"); }
    void portOpenFailed(const Status& failure) override {
        calls.push_back("portOpenFailed: " + failure.reason());
    }
};

class MeterLinkTest : public ::testing::Test {
protected:
    // The link is built on the fake port with a stored port number, 1 unless a test passes
    // another, and the listener is attached before any test step.
    explicit MeterLinkTest(int storedPort = 1) : link(port, storedPort) {
        link.setListener(&listener);
    }

    // Forget what start-up did, so a test sees only its own operations.
    void startAndForget() {
        link.openPort();
        port.log.clear();
        port.writes.clear();
    }

    // True when at least one port command is enabled: the other-port command or any fixed port
    // from 1 to kFixedPortCount.
    bool anyPortCommandEnabled() const {
        bool any = link.otherPortEnabled();
        for (int n = 1; n <= MeterLink::kFixedPortCount; ++n) {
            any = any || link.portCommandEnabled(n);
        }
        return any;
    }
    // True only when the other-port command and every fixed port command are enabled, which is the
    // unlocked state after a link loss.
    bool allPortCommandsEnabled() const {
        bool all = link.otherPortEnabled();
        for (int n = 1; n <= MeterLink::kFixedPortCount; ++n) {
            all = all && link.portCommandEnabled(n);
        }
        return all;
    }
    // Scans 0 through kFixedPortCount + 1, so a mark on a number just outside the fixed range
    // would also show up.
    std::vector<int> markedPorts() const {
        std::vector<int> marked;
        for (int n = 0; n <= MeterLink::kFixedPortCount + 1; ++n) {
            if (link.portMarked(n)) {
                marked.push_back(n);
            }
        }
        return marked;
    }
    // Lists each index of the no-frame table whose flag is set, that is, the ports still owing a
    // frame.
    std::vector<int> portsWithoutFrame() const {
        std::vector<int> ports;
        for (int n = 0; n < static_cast<int>(MeterLink::kNoFrameTableSize); ++n) {
            if (link.noFrame(n)) {
                ports.push_back(n);
            }
        }
        return ports;
    }

    // Members are built in declaration order, so port and listener exist before link takes them in
    // its constructor.
    FakeLinkPort port;
    RecordingListener listener;
    MeterLink link;
};

TEST_F(MeterLinkTest, OpenSequenceRunsInOrderAndWritesTheStartCommand) {
    link.openPort();
    // The port number is chosen and its settings applied before open, and the start command is
    // written last.
    EXPECT_THAT(port.log, ElementsAre("port 1", "settings 4800,n,8,1", "discard", "open", "write"));
    EXPECT_THAT(port.writes, ElementsAre(kStart));

    // An open port is not opened again, but still gets the start command.
    port.log.clear();
    link.openPort();
    // With the port already open there is no open entry, yet the settings and discard steps still
    // run before the write.
    EXPECT_THAT(port.log, ElementsAre("port 1", "settings 4800,n,8,1", "discard", "write"));
}

TEST_F(MeterLinkTest, FailedOpenIsToldAndTheStartCommandIsRefused) {
    port.openSucceeds = false;
    link.openPort();
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(port.writes.empty());
    // The write step still runs and is logged, but with the port closed no bytes reach writes.
    EXPECT_EQ(port.log.back(), "write");
    EXPECT_THAT(listener.calls, ElementsAre("portOpenFailed: the fake port refuses to open"));
    // lastOpen keeps the failure, so its reason can be read after openPort returns.
    EXPECT_EQ(link.lastOpen().reason(), "the fake port refuses to open");
}

// The watchdog reopens at every tick: the user hears each reason once, until the port
// opened or the reason changed.
TEST_F(MeterLinkTest, EachOpenFailureIsToldOncePerNewReason) {
    // One watchdog tick: refusal is what the fake port gives as its reason, told whether
    // portOpenFailed must be heard during that tick.
    struct Attempt {
        const char* refusal; // nullptr: the port opens
        bool told;
    };
    // Trace: the first gone is told and its two repeats are not; busy is new and told, then gone
    // differs from busy and is told. A successful open resets the memory, so the next gone is
    // told, and busy after two successes is told.
    const Attempt attempts[] = {
        {"gone", true},   {"gone", false},  {"gone", false},  {"busy", true},
        {"busy", false},  {"gone", true},   {nullptr, false}, {"gone", true},
        {nullptr, false}, {nullptr, false}, {"busy", true},
    };
    for (const Attempt& attempt : attempts) {
        port.openSucceeds = attempt.refusal == nullptr;
        if (attempt.refusal) {
            // On a successful attempt the previous refusal text is left in place; openSucceeds
            // alone decides the outcome.
            port.openRefusal = attempt.refusal;
        }
        listener.calls.clear();
        link.watchdogTick(); // no frame came: closes and reopens
        // A successful open must leave an empty reason in lastOpen.
        const std::string reason = attempt.refusal ? attempt.refusal : "";
        EXPECT_EQ(link.lastOpen().reason(), reason);
        const bool told = std::count(listener.calls.begin(), listener.calls.end(),
                                     "portOpenFailed: " + reason) == 1;
        EXPECT_EQ(told, attempt.told) << reason;
    }
}

TEST_F(MeterLinkTest, InitialStateMarksTheStoredPortAndWaitsForItsFrame) {
    // Before any open only the stored port is marked, every port command is unlocked and port 1
    // owes a frame, while the link is not yet offline.
    EXPECT_EQ(link.portNumber(), 1);
    EXPECT_THAT(markedPorts(), ElementsAre(1));
    EXPECT_TRUE(allPortCommandsEnabled());
    EXPECT_THAT(portsWithoutFrame(), ElementsAre(1));
    EXPECT_FALSE(link.frameSinceTick());
    EXPECT_FALSE(link.meterOffline());
}

TEST(MeterLinkStoredPort, NumbersOutsideOneToSixteenFallBackToTheDefaultPort) {
    struct Case {
        int stored;
        int used;
    };
    // Stored values outside 1 to 16 use port 1; the int limits check the range test at both ends
    // of int.
    const Case cases[] = {{1, 1},
                          {4, 4},
                          {5, 5},
                          {16, 16},
                          {0, 1},
                          {17, 1},
                          {19, 1},
                          {20, 1},
                          {-1, 1},
                          {1000, 1},
                          {-2147483647 - 1, 1},
                          {2147483647, 1}};
    for (const auto& c : cases) {
        FakeLinkPort port;
        MeterLink link(port, c.stored);
        EXPECT_EQ(link.portNumber(), c.used) << "stored " << c.stored;
        // The no-frame flag follows the port actually used, not the stored number.
        EXPECT_TRUE(link.noFrame(c.used)) << "stored " << c.stored;
        link.openPort();
        // commPort is the number the fake port received when the link selected it during openPort.
        EXPECT_EQ(port.commPort, c.used) << "stored " << c.stored;
    }
}

TEST(MeterLinkStoredPort, PortsFiveToSixteenShowNoMark) {
    FakeLinkPort port;
    MeterLink link(port, 9);
    for (int n = 1; n <= MeterLink::kFixedPortCount; ++n) {
        EXPECT_FALSE(link.portMarked(n));
    }
}

TEST_F(MeterLinkTest, NoFrameQueriesOutsideTheTableAreFalse) {
    // noFrame answers false for indices outside its table rather than reading past it.
    for (const int outside : {-1, 20, 21, 1000, -2147483647 - 1}) {
        EXPECT_FALSE(link.noFrame(outside)) << outside;
    }
}

TEST_F(MeterLinkTest, KeepAliveAnswersEachFrameOncePerTick) {
    startAndForget();
    link.keepAliveTick();
    EXPECT_TRUE(port.writes.empty()) << "nothing is sent while no frame came";

    // Two frames in one period still earn one keep-alive byte: frameArrived sets a flag and does
    // not count.
    link.frameArrived();
    link.frameArrived();
    link.keepAliveTick();
    EXPECT_THAT(port.writes, ElementsAre(kKeepAlive));

    link.keepAliveTick();
    EXPECT_THAT(port.writes, ElementsAre(kKeepAlive)) << "one byte per tick, only after a frame";
}

TEST_F(MeterLinkTest, KeepAliveFlagClearsEvenWhenTheWriteFails) {
    startAndForget();
    port.writeSucceeds = false;
    link.frameArrived();
    link.keepAliveTick();
    // The flag is cleared whatever the write returned, so a failed keep-alive is not retried at
    // the next tick.
    EXPECT_FALSE(link.frameSinceTick());
    port.writeSucceeds = true;
    link.keepAliveTick();
    EXPECT_TRUE(port.writes.empty());
}

TEST_F(MeterLinkTest, DataEventGivesEverythingWaiting) {
    startAndForget();
    port.event = CommEvent::Receive;
    port.waiting = {0xAA, 0x61, 0x64};
    // A receive event returns all waiting bytes from a single read, with no discard in the log.
    EXPECT_EQ(link.receiveEvent(), (std::vector<std::uint8_t>{0xAA, 0x61, 0x64}));
    EXPECT_TRUE(port.waiting.empty());
    EXPECT_THAT(port.log, ElementsAre("read"));
}

// Only the reader knows whether a read held a frame: reading alone leaves the link as it was.
TEST_F(MeterLinkTest, AReadAloneDoesNotTakeTheLinkOnline) {
    // The first watchdog tick after construction finds no frame and makes the link offline, giving
    // a known start.
    link.watchdogTick();
    ASSERT_TRUE(link.meterOffline());
    port.event = CommEvent::Receive;
    port.waiting = {0xAA};
    // The read yields bytes, yet the online state, the frame flag and the port commands stay as
    // the watchdog left them.
    ASSERT_TRUE(link.receiveEvent());
    EXPECT_TRUE(link.meterOffline());
    EXPECT_FALSE(link.frameSinceTick());
    EXPECT_TRUE(allPortCommandsEnabled());
}

TEST_F(MeterLinkTest, OtherEventsDiscardTheWaitingInputUnread) {
    startAndForget();
    // Events other than Receive, here None and LineError, make receiveEvent return nothing and
    // drop the waiting bytes with a single discard.
    for (const CommEvent event : {CommEvent::None, CommEvent::LineError}) {
        port.event = event;
        port.waiting = {0xAA, 0x61};
        EXPECT_FALSE(link.receiveEvent()) << static_cast<int>(event);
        EXPECT_TRUE(port.waiting.empty()) << static_cast<int>(event);
        EXPECT_THAT(port.log, ElementsAre("discard")) << static_cast<int>(event);
        port.log.clear();
    }
}

TEST_F(MeterLinkTest, FrameTakesTheLinkOnlineAndLocksThePortCommands) {
    link.watchdogTick();
    ASSERT_TRUE(link.meterOffline());
    // A frame clears offline, sets the frame flag, locks every port command and empties the
    // no-frame table.
    link.frameArrived();
    EXPECT_FALSE(link.meterOffline());
    EXPECT_TRUE(link.frameSinceTick());
    EXPECT_FALSE(anyPortCommandEnabled());
    EXPECT_TRUE(portsWithoutFrame().empty());
}

TEST_F(MeterLinkTest, WatchdogWithoutFrameDeclaresTheLinkLostAndReopens) {
    link.openPort();
    link.frameArrived();
    link.watchdogTick(); // a frame came in this period: nothing happens
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_FALSE(link.meterOffline());
    EXPECT_FALSE(anyPortCommandEnabled());
    // The tick that saw a frame sets the no-frame flag of the current port again, so port 1 owes a
    // frame in the next period.
    EXPECT_THAT(portsWithoutFrame(), ElementsAre(1));

    port.log.clear();
    port.writes.clear();
    link.watchdogTick(); // a whole period without a frame
    // Alarms are cleared and the recording stopped before the listener hears linkLost.
    EXPECT_THAT(listener.calls, ElementsAre("clearAlarms", "stopRecording", "linkLost"));
    EXPECT_TRUE(link.meterOffline());
    EXPECT_TRUE(allPortCommandsEnabled());
    // Reopening starts with a close, then follows the same steps as openPort.
    EXPECT_THAT(port.log,
                ElementsAre("close", "port 1", "settings 4800,n,8,1", "discard", "open", "write"));
    EXPECT_THAT(port.writes, ElementsAre(kStart));
    EXPECT_THAT(portsWithoutFrame(), ElementsAre(1));

    // Every further silent period reopens and resends the start command.
    listener.calls.clear();
    port.writes.clear();
    link.watchdogTick();
    EXPECT_THAT(listener.calls, ElementsAre("clearAlarms", "stopRecording", "linkLost"));
    EXPECT_THAT(port.writes, ElementsAre(kStart));
}

TEST_F(MeterLinkTest, FirstWatchdogTickAfterStartReopensUnlessAFrameCame) {
    // No frame came between openPort and this tick, so the tick closes and reopens.
    link.openPort();
    port.log.clear();
    link.watchdogTick();
    EXPECT_TRUE(link.meterOffline());
    EXPECT_EQ(port.log.front(), "close");
}

TEST_F(MeterLinkTest, WatchdogRetriesAPortThatWillNotOpen) {
    port.openSucceeds = false;
    link.openPort();
    link.watchdogTick();
    link.watchdogTick();
    const auto opens = std::count(port.log.begin(), port.log.end(), "open");
    // Three opens: one from openPort and one from each of the two ticks.
    EXPECT_EQ(opens, 3);
    EXPECT_TRUE(port.writes.empty()) << "nothing but the start command is ever written";
    // The same reason over three attempts is told once.
    EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(),
                         "portOpenFailed: the fake port refuses to open"),
              1);
}

TEST_F(MeterLinkTest, FixedPortCommandMovesTheLinkAndTheMark) {
    startAndForget();
    link.selectFixedPort(3);
    // Selecting a fixed port closes, reopens on that port in the usual order and sends the start
    // command.
    EXPECT_THAT(port.log,
                ElementsAre("close", "port 3", "settings 4800,n,8,1", "discard", "open", "write"));
    EXPECT_THAT(port.writes, ElementsAre(kStart));
    EXPECT_EQ(link.portNumber(), 3);
    EXPECT_THAT(markedPorts(), ElementsAre(3));
    EXPECT_THAT(portsWithoutFrame(), ElementsAre(3));
    // The listener hears portChanged only, not linkLost.
    EXPECT_THAT(listener.calls, ElementsAre("portChanged"));
}

TEST_F(MeterLinkTest, FixedPortCommandIgnoresNumbersOutsideOneToFour) {
    startAndForget();
    // Numbers outside 1 to 4 are ignored with no port operation at all, leaving port 1 and its
    // mark.
    for (const int n : {0, 5, -1, 16}) {
        link.selectFixedPort(n);
    }
    EXPECT_TRUE(port.log.empty());
    EXPECT_EQ(link.portNumber(), 1);
    EXPECT_THAT(markedPorts(), ElementsAre(1));
}

TEST_F(MeterLinkTest, OtherPortDialogStartsAtTheCurrentPortOrFive) {
    // With a fixed port in use the dialog proposes 5; after an other port is chosen it proposes
    // that port.
    EXPECT_EQ(link.otherPortDialogValue(), 5);
    link.selectOtherPort(12);
    EXPECT_EQ(link.otherPortDialogValue(), 12);
    link.selectFixedPort(4);
    EXPECT_EQ(link.otherPortDialogValue(), 5);
}

TEST_F(MeterLinkTest, OtherPortTakesOnlyFiveToSixteen) {
    struct Case {
        // unsigned long lets the cases include 4294967295, the largest 32-bit unsigned value.
        unsigned long value;
        bool taken;
    };
    const Case cases[] = {{0, false},  {4, false},  {5, true},   {16, true},
                          {17, false}, {19, false}, {20, false}, {4294967295ul, false}};
    for (const auto& c : cases) {
        FakeLinkPort casePort;
        // Each case builds its own port and link on port 2, so a taken value cannot change the
        // next case.
        MeterLink caseLink(casePort, 2);
        caseLink.openPort();
        casePort.log.clear();
        EXPECT_EQ(caseLink.selectOtherPort(c.value), c.taken) << c.value;
        if (c.taken) {
            EXPECT_EQ(caseLink.portNumber(), static_cast<int>(c.value));
            EXPECT_EQ(casePort.commPort, static_cast<int>(c.value));
            EXPECT_TRUE(caseLink.noFrame(static_cast<int>(c.value)));
        } else {
            EXPECT_EQ(caseLink.portNumber(), 2) << c.value;
            EXPECT_TRUE(casePort.log.empty()) << c.value;
            // A refused value keeps the mark on port 2.
            EXPECT_TRUE(caseLink.portMarked(2)) << c.value;
        }
    }
}

TEST_F(MeterLinkTest, OtherPortReopensAndClearsEveryMark) {
    startAndForget();
    ASSERT_TRUE(link.selectOtherPort(16));
    EXPECT_THAT(port.log,
                ElementsAre("close", "port 16", "settings 4800,n,8,1", "discard", "open", "write"));
    // An other port has no fixed command, so no mark remains anywhere.
    EXPECT_TRUE(markedPorts().empty());
    EXPECT_THAT(portsWithoutFrame(), ElementsAre(16));
    EXPECT_THAT(listener.calls, ElementsAre("portChanged"));
}

TEST_F(MeterLinkTest, ReopenForADeviceChosenByNameKeepsThePortAndItsMark) {
    startAndForget();
    // The frame first empties the no-frame table, so the check below shows reopenPort setting the
    // flag again.
    link.frameArrived();
    link.reopenPort();
    EXPECT_THAT(port.log,
                ElementsAre("close", "port 1", "settings 4800,n,8,1", "discard", "open", "write"));
    EXPECT_EQ(link.portNumber(), 1);
    EXPECT_THAT(markedPorts(), ElementsAre(1));
    EXPECT_THAT(portsWithoutFrame(), ElementsAre(1)) << "the new device owes its first frame";
    EXPECT_THAT(listener.calls, ElementsAre("portChanged"));
}

TEST_F(MeterLinkTest, KeyCommandsGoOutThroughThePort) {
    startAndForget();
    const CommandPacket units = buildCommandPacket(0x6B, 0x28, 0x00);
    // The packet goes out unchanged as one write.
    EXPECT_TRUE(link.sendCommand(units).ok());
    EXPECT_THAT(port.writes, ElementsAre(std::vector<std::uint8_t>(units.begin(), units.end())));
    link.closePort();
    const Status closed = link.sendCommand(units);
    EXPECT_FALSE(closed.ok());
    // With the port closed, sendCommand returns a failed status whose reason is the shared
    // kPortNotOpenText.
    EXPECT_EQ(closed.reason(), kPortNotOpenText);
}

} // namespace
} // namespace quelm
