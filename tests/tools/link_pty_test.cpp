// The meter link, run as the program runs it (CMSComm, keep-alive and watchdog
// timers), against the virtual meter on a real pseudo-terminal. These tests run in real
// time (the link's periods are one and three seconds) but judge what happened by the
// order of the link's own trace and by its own clock, never by how long the test waited:
// when exactly each tick acts is pinned with a manual clock in tests/meter.

#include "support/qt_spin.h"
#include "support/raw_pty.h"
#include "support/temp_dir.h"
#include "virtual_meter/duct_profile.h"
#include "virtual_meter/frame_encoder.h"
#include "virtual_meter/meter_faults.h"
#include "virtual_meter/meter_model.h"
#include "virtual_meter/pty_meter_server.h"
#include "virtual_meter/virtual_meter.h"

#include "core/meter/command_packet.h"
#include "core/meter/frame_decoder.h"
#include "core/meter/hex_line.h"
#include "core/meter/reading_applier.h"
#include "qt/meter/meter_link_qt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

namespace quelm {
namespace {

using namespace std::chrono_literals;
using vmeter::Fault;

// How long a test waits for what must come within a few of the link's periods; only a
// fault, never a busy machine, takes that long.
constexpr auto kPatience = 30s;
// Qt's coarse timers may fire up to 5 % early; the trace's times are whole milliseconds.
constexpr std::int64_t kShortestWatchdogGapMs =
    std::chrono::milliseconds(MeterLink::kWatchdogPeriod).count() * 9 / 10;
// The meter goes quiet once it heard nothing for its listen window: more frames than fit
// in that window show that the keep-alives reached it.
constexpr int kFramesOnlyKeepAlivesBring =
    static_cast<int>(vmeter::VirtualMeter::kListenWindowMs / 1000) + 3;

// What the session tells its listeners, and what the watchdog asks of the
// alarm panel and the recording.
class SessionLog final : public SessionListener, public AlarmSink, public RecordingSink {
public:
    std::vector<std::vector<std::uint8_t>> reads;
    std::vector<std::string> dropReasons;
    std::vector<ChannelValues> readings;
    int frames = 0;
    int lost = 0;
    int alarmsCleared = 0;
    int recordingsStopped = 0;

    void frameDecoded(std::span<const std::uint8_t> bytes, const MeterReading& reading) override {
        reads.emplace_back(bytes.begin(), bytes.end());
        readings.push_back(reading.channels);
        ++frames;
    }
    void readDropped(std::span<const std::uint8_t> bytes, std::string_view reason) override {
        reads.emplace_back(bytes.begin(), bytes.end());
        dropReasons.emplace_back(reason);
    }
    void linkLost() override { ++lost; }

    void readingArrived(const ChannelValues&, const DisplayUnitState&,
                        const RunningExtremes&) override {}
    void clearAlarms() override { ++alarmsCleared; }
    void acceptReading(const ChannelValues&, CalendarTime) override {}
    void endReceiveEvent() override {}
    void stopForLinkLoss() override { ++recordingsStopped; }
};

// One line of the link's trace: what the program read and wrote, in its order.
struct TraceEvent {
    enum class Kind { Frame, DroppedRead, Start, KeepAlive, OtherWrite };
    Kind kind;
    std::int64_t ms = 0; // a write's time by the link's own clock
};

// "2026-01-31T08:15:02.045Z" as milliseconds since the epoch.
std::int64_t traceTimeMs(const std::string& stamp) {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int ms = 0;
    std::sscanf(stamp.c_str(), "%d-%u-%uT%d:%d:%d.%dZ", &year, &month, &day, &hours, &minutes,
                &seconds, &ms);
    const std::chrono::sys_days date{std::chrono::year_month_day{
        std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}}};
    const auto time = date + std::chrono::hours(hours) + std::chrono::minutes(minutes) +
                      std::chrono::seconds(seconds) + std::chrono::milliseconds(ms);
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

std::vector<TraceEvent> traceEvents(const std::filesystem::path& trace) {
    const std::string start = formatHexLine(startCommandPacket());
    const std::string keepAlive = formatHexLine(std::vector<std::uint8_t>{kKeepAliveByte});
    std::vector<TraceEvent> events;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("# ")) {
            events.push_back({TraceEvent::Kind::Frame});
            continue;
        }
        const auto afterStamp = line.find(' ', 2);
        const std::string what = line.substr(afterStamp + 1);
        if (what.starts_with("dropped: ") && !events.empty()) {
            events.back().kind = TraceEvent::Kind::DroppedRead;
        } else if (what.starts_with("write ")) {
            const std::string bytes = what.substr(6);
            const auto kind = bytes == start       ? TraceEvent::Kind::Start
                              : bytes == keepAlive ? TraceEvent::Kind::KeepAlive
                                                   : TraceEvent::Kind::OtherWrite;
            events.push_back({kind, traceTimeMs(line.substr(2, afterStamp - 2))});
        }
    }
    return events;
}

std::size_t countOf(const std::vector<TraceEvent>& events, TraceEvent::Kind kind) {
    return static_cast<std::size_t>(std::count_if(
        events.begin(), events.end(), [kind](const TraceEvent& e) { return e.kind == kind; }));
}

class LinkOverPty : public ::testing::Test {
protected:
    void SetUp() override {
        test::qtApp();
        const Status started = server.start();
        ASSERT_TRUE(started.ok()) << started.reason();
    }

    // Traced into a folder of its own: another run of this suite may trace at the same time.
    void startLink() {
        MeterLinkOptions options;
        options.device = server.devicePath();
        options.traceFile = trace;
        applier.setSinks(ReadingSinks{.recording = &log, .alarms = &log});
        driver = std::make_unique<MeterLinkQt>(options, applier);
        driver->session().addListener(log);
        driver->start();
    }

    const test::TempDir folder;
    const std::filesystem::path trace = folder.path() / "link.trace";
    vmeter::PtyMeterServer server{vmeter::PtyMeterServer::Options{.periodMs = 1000}};
    SessionLog log;
    std::vector<std::vector<std::uint8_t>>& reads = log.reads;
    int& frames = log.frames;
    SessionLog& listener = log;
    ReadingApplier applier;
    std::unique_ptr<MeterLinkQt> driver; // goes before the server it talks to
};

TEST_F(LinkOverPty, OpensWithTheStartCommandAndDecodesFrames) {
    startLink();
    ASSERT_TRUE(driver->traceOk());
    ASSERT_TRUE(driver->comm().isOpen()) << driver->link().lastOpen().reason();
    // Written by start() itself, before any timer could tick.
    EXPECT_EQ(countOf(traceEvents(trace), TraceEvent::Kind::Start), 1u);
    EXPECT_EQ(traceEvents(trace).size(), 1u);

    ASSERT_TRUE(test::spinUntil([&] { return frames >= 3; }, kPatience));
    EXPECT_FALSE(driver->link().meterOffline());
    EXPECT_EQ(listener.lost, 0);
    EXPECT_EQ(reads.size(), static_cast<std::size_t>(frames)) << "every read was one frame";
    EXPECT_NEAR(applier.state().extremes.airTMax, 22.0f, 2.0f);
}

// Each frame is answered by one keep-alive at the next tick, at most one per tick, and none
// comes without a frame: in silence the keep-alives stop (one may still answer the last
// frame), the watchdog finds the link lost and reopens the port with a fresh start command
// every watchdog period, and the link is back once frames come again.
TEST_F(LinkOverPty, KeepAliveOncePerSecondWhileFramesComeAndNoneInSilence) {
    startLink();
    ASSERT_TRUE(test::spinUntil([&] { return frames >= kFramesOnlyKeepAlivesBring; }, kPatience))
        << "the meter was not kept alive";
    server.inject(Fault::Silence);
    const auto reopens = [&] { return countOf(traceEvents(trace), TraceEvent::Kind::Start) - 1; };
    ASSERT_TRUE(test::spinUntil([&] { return reopens() >= 2; }, kPatience));
    EXPECT_GE(listener.lost, 2) << "told at every reopen";
    EXPECT_TRUE(driver->link().meterOffline());
    EXPECT_GE(listener.alarmsCleared, 1);
    EXPECT_GE(listener.recordingsStopped, 1);

    server.lift(Fault::Silence);
    EXPECT_TRUE(test::spinUntil([&] { return !driver->link().meterOffline(); }, kPatience));
    driver->stop();

    const std::vector<TraceEvent> events = traceEvents(trace);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().kind, TraceEvent::Kind::Start);
    bool frameSinceKeepAlive = false;
    std::size_t keepAlives = 0;
    std::optional<std::int64_t> lastStartMs;
    bool frameSinceStart = false;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const TraceEvent& event = events[i];
        switch (event.kind) {
        case TraceEvent::Kind::Frame:
            frameSinceKeepAlive = true;
            frameSinceStart = true;
            break;
        case TraceEvent::Kind::KeepAlive:
            EXPECT_TRUE(frameSinceKeepAlive) << "a keep-alive without a frame: line " << i;
            frameSinceKeepAlive = false;
            ++keepAlives;
            break;
        case TraceEvent::Kind::Start:
            // A reopen after a silent period: a whole watchdog period after the one before.
            if (lastStartMs && !frameSinceStart) {
                EXPECT_GE(event.ms - *lastStartMs, kShortestWatchdogGapMs) << "line " << i;
            }
            lastStartMs = event.ms;
            frameSinceStart = false;
            break;
        case TraceEvent::Kind::DroppedRead:
        case TraceEvent::Kind::OtherWrite:
            ADD_FAILURE() << "unexpected at line " << i;
            break;
        }
    }
    EXPECT_GE(keepAlives, 1u);
}

TEST_F(LinkOverPty, VanishedDeviceIsClosedRetriedAndRecoversWithoutSpinning) {
    startLink();
    ASSERT_TRUE(test::spinUntil([&] { return frames >= 2; }, kPatience));

    const auto cpuBefore = test::processCpuTime();
    server.inject(Fault::Vanish);
    ASSERT_TRUE(test::spinUntil([&] { return !driver->comm().isOpen(); }, kPatience));
    EXPECT_EQ(listener.lost, 0) << "the port is closed as the device goes, before any watchdog";
    test::spinFor(7s);
    const auto cpuUsed = test::processCpuTime() - cpuBefore;
    EXPECT_LT(cpuUsed, 500ms) << "a busy loop would burn about 7 s of CPU here";
    EXPECT_TRUE(driver->link().meterOffline());
    EXPECT_FALSE(driver->comm().isOpen());
    EXPECT_THAT(driver->link().lastOpen().reason(),
                ::testing::HasSubstr("No serial device " + server.devicePath()));

    const int framesBefore = frames;
    server.lift(Fault::Vanish);
    ASSERT_TRUE(test::spinUntil([&] { return frames > framesBefore; }, kPatience))
        << "the watchdog reopens the returned device and the meter answers";
    EXPECT_FALSE(driver->link().meterOffline());
    EXPECT_TRUE(driver->link().lastOpen().ok()) << driver->link().lastOpen().reason();
}

TEST_F(LinkOverPty, FaultyReadsAreDroppedWholeAndSplitFramesJoined) {
    startLink();
    ASSERT_TRUE(driver->traceOk());
    ASSERT_TRUE(test::spinUntil([&] { return frames >= 1; }, kPatience));

    // One fault every other frame, so the link never goes a watchdog period without one.
    for (const Fault fault :
         {Fault::Garbage, Fault::BadTrailer, Fault::MidRead, Fault::SplitFrame}) {
        const std::size_t sent = server.framesSent();
        server.inject(fault);
        ASSERT_TRUE(test::spinUntil([&] { return server.framesSent() >= sent + 2; }, kPatience));
    }
    // Until the program has read the faults' frames and the one after the split.
    constexpr std::size_t kDroppingFaults = 3;
    constexpr int kFramesDecoded = 6;
    ASSERT_TRUE(test::spinUntil(
        [&] { return log.dropReasons.size() >= kDroppingFaults && frames >= kFramesDecoded; },
        kPatience));
    driver->stop();

    std::vector<std::size_t> dropped;
    for (const auto& read : reads) {
        if (!isFrame(read)) {
            dropped.push_back(read.size());
        }
    }
    EXPECT_THAT(dropped, ::testing::ElementsAre(vmeter::kGarbageLength, vmeter::kSentFrameLength,
                                                vmeter::kStrayLength + vmeter::kSentFrameLength))
        << "a frame that starts mid-read is lost with its read";
    EXPECT_THAT(log.dropReasons,
                ::testing::ElementsAre("no frame header at the start", "bad trailer 98 at byte 48",
                                       "no frame header at the start"));
    EXPECT_EQ(frames, static_cast<int>(reads.size() - dropped.size()));
    EXPECT_EQ(listener.lost, 0);

    // The trace holds every read as a hex line and every write as a comment.
    std::ifstream in(trace);
    std::string line;
    std::size_t hexLines = 0;
    std::size_t startWrites = 0;
    std::size_t keepAliveWrites = 0;
    std::vector<std::string> drops; // each right after the hex line of its read
    while (std::getline(in, line)) {
        if (line.starts_with("#")) {
            startWrites += line.ends_with(" write FF AA 55 63 63 00 00 00 C6 00 FF");
            keepAliveWrites += line.ends_with(" write 11");
            if (const auto at = line.find(" dropped: "); at != std::string::npos) {
                ASSERT_GT(hexLines, 0u);
                EXPECT_FALSE(isFrame(reads[hexLines - 1]));
                drops.push_back(line.substr(at + 10));
            }
        } else {
            ASSERT_LT(hexLines, reads.size());
            EXPECT_EQ(line, formatHexLine(reads[hexLines]));
            ++hexLines;
        }
    }
    EXPECT_EQ(hexLines, reads.size());
    EXPECT_EQ(drops, log.dropReasons);
    EXPECT_EQ(startWrites, 1u);
    EXPECT_GE(keepAliveWrites, 1u);
}

// The probe is placed from another thread than the one that serves: the frames after it
// carry the simulated duct's velocity at the spot, and those after taking it out do not.
TEST_F(LinkOverPty, APlacedProbeIsServedFromTheFollowingFrames) {
    startLink();
    ASSERT_TRUE(test::spinUntil([&] { return frames >= 1; }, kPatience));
    const auto lastVelocity = [&] { return log.readings.back()[AirV]; };
    const auto near = [](float value, float expected) {
        return std::abs(value - expected) <= 0.05f * expected;
    };
    const float centre = static_cast<float>(vmeter::kDuctCentreVelocityMps);
    server.placeProbe(ProbeSpot{.shape = ProbeDuctShape::Round, .x = 0.0, .y = 0.0});
    ASSERT_TRUE(test::spinUntil([&] { return near(lastVelocity(), centre); }, kPatience));
    server.placeProbe(ProbeSpot{.shape = ProbeDuctShape::Rectangular, .x = 0.0, .y = -1.0});
    ASSERT_TRUE(test::spinUntil([&] { return lastVelocity() == 0.0f; }, kPatience));
    server.placeProbe(std::nullopt);
    EXPECT_TRUE(test::spinUntil([&] { return lastVelocity() > 0.0f; }, kPatience))
        << "taken out, the meter wanders again";
    EXPECT_EQ(listener.lost, 0);
}

// The split fault's walk through the program's own receive path (the serial control's
// threshold, the link, the decoder) on a bare pseudo-terminal: each part is written on its
// own, and the next only once the program has read the one before.
TEST(SplitFramesOverPty, AFrameCutAtEveryOffsetIsJoinedIntoOneReadAndDecoded) {
    test::qtApp();
    test::RawPty pty;
    ASSERT_TRUE(pty.ok());
    SessionLog log;
    ReadingApplier applier;
    applier.setSinks(ReadingSinks{.recording = &log, .alarms = &log});
    MeterLinkOptions options;
    options.device = pty.path();
    MeterLinkQt driver(options, applier);
    driver.session().addListener(log);
    driver.start();
    ASSERT_TRUE(driver.comm().isOpen()) << driver.link().lastOpen().reason();

    vmeter::MeterModel model;
    vmeter::FrameFaults faults;
    DecoderState wholeFrames;
    const auto readByProgram = [&] {
        test::spinFor(5ms); // the terminal hands written bytes on a moment later
        return test::spinUntil([&] { return pty.waitingForProgram() == 0; }, kPatience);
    };
    for (std::size_t cut = 1; cut < vmeter::kSentFrameLength; ++cut) {
        const auto frame = vmeter::encodeFrame(model.measure());
        const auto writes = faults.writesFor(frame, Fault::SplitFrame);
        ASSERT_EQ(writes.size(), 2u);
        ASSERT_EQ(writes[0].size(), cut) << "the walk goes on from the previous cut";
        const DecodeResult whole = decodeFrame(frame, wholeFrames);
        ASSERT_TRUE(whole.reading.ok()) << whole.reading.reason();
        wholeFrames = whole.state;

        const int before = log.frames;
        ASSERT_TRUE(pty.write(writes[0]));
        ASSERT_TRUE(readByProgram()) << "cut after byte " << cut;
        EXPECT_EQ(log.frames, before) << "part of a frame raises no receive event; cut " << cut;
        ASSERT_TRUE(pty.write(writes[1]));
        ASSERT_TRUE(test::spinUntil([&] { return log.frames == before + 1; }, kPatience))
            << "cut after byte " << cut;
        EXPECT_EQ(log.reads.back(), frame) << "one read of the whole frame; cut " << cut;
        EXPECT_EQ(log.readings.back(), whole.reading.value().channels) << "cut " << cut;
    }
    EXPECT_TRUE(log.dropReasons.empty());
    EXPECT_EQ(log.lost, 0);
    driver.stop();
}

} // namespace
} // namespace quelm
