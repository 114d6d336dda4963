// The meter link, run as the program runs it (CMSComm, keep-alive and watchdog
// timers), against the virtual meter on a real pseudo-terminal. These tests
// wait in real time: the link's periods are one and three seconds.

#include "support/qt_spin.h"
#include "support/raw_pty.h"
#include "support/temp_dir.h"
#include "tools/heard_log.h"
#include "virtual_meter/frame_encoder.h"
#include "virtual_meter/meter_faults.h"
#include "virtual_meter/meter_model.h"
#include "virtual_meter/pty_meter_server.h"

#include "core/meter/frame_decoder.h"
#include "core/meter/hex_line.h"
#include "core/meter/reading_applier.h"
#include "qt/meter/meter_link_qt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace quelm {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using vmeter::Fault;

// What the session tells its listeners, and what the watchdog asks of the
// alarm panel and the recording.
class SessionLog final : public SessionListener, public AlarmSink, public RecordingSink {
public:
    std::vector<std::vector<std::uint8_t>> reads;
    std::vector<std::string> dropReasons;
    std::vector<ChannelValues> readings;
    int frames = 0;
    std::vector<Clock::time_point> lost;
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
    void linkLost() override { lost.push_back(Clock::now()); }

    void readingArrived(const ChannelValues&, const DisplayUnitState&,
                        const RunningExtremes&) override {}
    void clearAlarms() override { ++alarmsCleared; }
    void acceptReading(const ChannelValues&, CalendarTime) override {}
    void endReceiveEvent() override {}
    void stopForLinkLoss() override { ++recordingsStopped; }
};

class LinkOverPty : public ::testing::Test {
protected:
    void SetUp() override {
        test::qtApp();
        server.setCommandObserver([this](const vmeter::MeterCommand& c) { heard.add(c); });
        const Status started = server.start();
        ASSERT_TRUE(started.ok()) << started.reason();
    }

    void startLink(std::optional<std::filesystem::path> trace = std::nullopt) {
        MeterLinkOptions options;
        options.device = server.devicePath();
        options.traceFile = std::move(trace);
        applier.setSinks(ReadingSinks{.recording = &log, .alarms = &log});
        driver = std::make_unique<MeterLinkQt>(options, applier);
        driver->session().addListener(log);
        startedAt = Clock::now();
        driver->start();
    }

    static std::vector<double> gapsInSeconds(const std::vector<Clock::time_point>& times) {
        std::vector<double> gaps;
        for (std::size_t i = 1; i < times.size(); ++i) {
            gaps.push_back(std::chrono::duration<double>(times[i] - times[i - 1]).count());
        }
        return gaps;
    }

    // The server's thread writes here until the server stops: made before it, gone after.
    test::HeardLog heard;
    vmeter::PtyMeterServer server{vmeter::PtyMeterServer::Options{.periodMs = 1000}};
    SessionLog log;
    std::vector<std::vector<std::uint8_t>>& reads = log.reads;
    int& frames = log.frames;
    SessionLog& listener = log;
    ReadingApplier applier;
    std::unique_ptr<MeterLinkQt> driver; // goes before the server it talks to
    Clock::time_point startedAt;
};

TEST_F(LinkOverPty, OpensWithTheStartCommandAndDecodesFrames) {
    startLink();
    ASSERT_TRUE(driver->comm().isOpen()) << driver->comm().lastOpen().reason();
    ASSERT_TRUE(test::spinUntil([&] { return !heard.startsSince(startedAt).empty(); }, 1s));
    EXPECT_LT(heard.startsSince(startedAt).front() - startedAt, 500ms);

    ASSERT_TRUE(test::spinUntil([&] { return frames >= 3; }, 5s));
    EXPECT_FALSE(driver->link().meterOffline());
    EXPECT_TRUE(listener.lost.empty());
    EXPECT_EQ(reads.size(), static_cast<std::size_t>(frames)) << "every read was one frame";
    EXPECT_NEAR(applier.state().extremes.airTMax, 22.0f, 2.0f);
}

TEST_F(LinkOverPty, KeepAliveOncePerSecondWhileFramesComeAndNoneInSilence) {
    startLink();
    test::spinFor(5500ms);
    // Each frame is answered by one keep-alive at the next tick, at most one
    // per tick: as many keep-alives as frames, give or take the one whose tick
    // has not come yet (and one pair of frames a busy machine may deliver
    // within a single tick), however the two clocks drift against each other.
    const auto keepAlives = heard.keepAlivesSince(startedAt);
    EXPECT_GE(frames, 4);
    EXPECT_GE(static_cast<int>(keepAlives.size()), frames - 2);
    EXPECT_LE(static_cast<int>(keepAlives.size()), frames);
    for (const double gap : gapsInSeconds(keepAlives)) {
        EXPECT_GT(gap, 0.5) << "never two keep-alives for one frame";
    }

    server.inject(Fault::Silence);
    const auto silentFrom = Clock::now();
    test::spinFor(10s);
    // One keep-alive may still answer the last frame.
    EXPECT_LE(heard.keepAlivesSince(silentFrom).size(), 1u);
    EXPECT_TRUE(heard.keepAlivesSince(silentFrom + 1100ms).empty());

    ASSERT_FALSE(listener.lost.empty());
    const auto firstLost = listener.lost.front() - silentFrom;
    EXPECT_GE(firstLost, 2900ms);
    EXPECT_LE(firstLost, 6100ms);
    EXPECT_TRUE(driver->link().meterOffline());
    EXPECT_GE(listener.alarmsCleared, 1);
    EXPECT_GE(listener.recordingsStopped, 1);

    // The port is reopened with a fresh start command every watchdog period.
    const auto starts = heard.startsSince(silentFrom);
    ASSERT_GE(starts.size(), 2u);
    for (const double gap : gapsInSeconds(starts)) {
        EXPECT_NEAR(gap, 3.0, 0.4);
    }

    server.lift(Fault::Silence);
    EXPECT_TRUE(test::spinUntil([&] { return !driver->link().meterOffline(); }, 3s));
}

TEST_F(LinkOverPty, VanishedDeviceIsClosedRetriedAndRecoversWithoutSpinning) {
    startLink();
    ASSERT_TRUE(test::spinUntil([&] { return frames >= 2; }, 4s));

    const auto cpuBefore = test::processCpuTime();
    server.inject(Fault::Vanish);
    ASSERT_TRUE(test::spinUntil([&] { return !driver->comm().isOpen(); }, 1s))
        << "the port is closed as soon as the device goes";
    test::spinFor(7s);
    const auto cpuUsed = test::processCpuTime() - cpuBefore;
    EXPECT_LT(cpuUsed, 500ms) << "a busy loop would burn about 7 s of CPU here";
    EXPECT_TRUE(driver->link().meterOffline());
    EXPECT_FALSE(driver->comm().isOpen());
    EXPECT_THAT(driver->comm().lastOpen().reason(),
                ::testing::HasSubstr("No serial device " + server.devicePath()));

    const int framesBefore = frames;
    server.lift(Fault::Vanish);
    ASSERT_TRUE(test::spinUntil([&] { return frames > framesBefore; }, 6s))
        << "the watchdog reopens the returned device and the meter answers";
    EXPECT_FALSE(driver->link().meterOffline());
    EXPECT_TRUE(driver->comm().lastOpen().ok()) << driver->comm().lastOpen().reason();
}

TEST_F(LinkOverPty, FaultyReadsAreDroppedWholeAndSplitFramesJoined) {
    // A folder of its own: another run of this suite may trace at the same time.
    const test::TempDir folder;
    const auto trace = folder.path() / "faults.trace";
    startLink(trace);
    ASSERT_TRUE(driver->traceOk());
    ASSERT_TRUE(test::spinUntil([&] { return frames >= 1; }, 3s));

    // One fault every other frame, so the link never goes a watchdog period without one.
    for (const Fault fault :
         {Fault::Garbage, Fault::BadTrailer, Fault::MidRead, Fault::SplitFrame}) {
        const std::size_t sent = server.framesSent();
        server.inject(fault);
        ASSERT_TRUE(test::spinUntil([&] { return server.framesSent() >= sent + 2; }, 4s));
    }
    test::spinFor(300ms);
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
    EXPECT_GE(frames, 6) << "the split frame was joined and decoded";
    EXPECT_TRUE(listener.lost.empty());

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
    EXPECT_GE(keepAliveWrites, 5u);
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
    ASSERT_TRUE(driver.comm().isOpen()) << driver.comm().lastOpen().reason();

    vmeter::MeterModel model;
    vmeter::FrameFaults faults;
    DecoderState wholeFrames;
    const auto readByProgram = [&] {
        test::spinFor(5ms); // the terminal hands written bytes on a moment later
        return test::spinUntil([&] { return pty.waitingForProgram() == 0; }, 2s);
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
        ASSERT_TRUE(test::spinUntil([&] { return log.frames == before + 1; }, 2s))
            << "cut after byte " << cut;
        EXPECT_EQ(log.reads.back(), frame) << "one read of the whole frame; cut " << cut;
        EXPECT_EQ(log.readings.back(), whole.reading.value().channels) << "cut " << cut;
    }
    EXPECT_TRUE(log.dropReasons.empty());
    EXPECT_TRUE(log.lost.empty());
    driver.stop();
}

} // namespace
} // namespace quelm
