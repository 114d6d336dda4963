// CMSComm on a real pseudo-terminal, the test playing the meter byte by byte:
// the receive threshold in any chunking, bounded buffering, the line settings
// and the reasons an open fails.

#include "qt/meter/ms_comm.h"

#include "support/as_ordinary_user.h"
#include "support/frame_builder.h"
#include "support/qt_spin.h"
#include "support/raw_pty.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include <fstream>
#include <thread>

#include <sys/stat.h>

namespace quelm {
namespace {

using namespace std::chrono_literals;

// Opens a CMSComm on a raw pseudo-terminal with the meter line settings and records every event;
// while readOnEvent is true, each Receive event also reads everything waiting into reads.
class CommOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        test::qtApp();
        ASSERT_TRUE(pty.ok());
        // The control is named after the pty's path, which the settings test checks through
        // device().
        comm = std::make_unique<CMSComm>(CMSComm::systemNaming(pty.path()));
        QObject::connect(comm.get(), &CMSComm::commEventRaised, [this] {
            events.push_back(comm->commEvent());
            // Reading inside the handler drains the input, so the next event accounts only for new
            // bytes.
            if (readOnEvent && comm->commEvent() == CommEvent::Receive) {
                reads.push_back(comm->readAll());
            }
        });
        comm->setCommPort(1);
        comm->setLineSettings(kMeterLineSettings);
        const Status opened = comm->open();
        ASSERT_TRUE(opened.ok()) << opened.reason();
    }

    // Writes from another thread, as a device would, while the loop runs here.
    void writeInChunks(const std::vector<std::uint8_t>& bytes, std::size_t chunk,
                       std::chrono::milliseconds pause) {
        // Atomic because the writer thread sets it while this thread polls it.
        std::atomic<bool> done = false;
        std::thread writer([&] {
            for (std::size_t at = 0; at < bytes.size(); at += chunk) {
                // The last chunk is cut to what is left: 50 bytes in chunks of 20 go out as 20, 20
                // and 10.
                pty.write(std::span(bytes).subspan(at, std::min(chunk, bytes.size() - at)));
                std::this_thread::sleep_for(pause);
            }
            done = true;
        });
        // The loop runs while the device writes, or a full pty would block the writer.
        while (!done) {
            test::spinFor(10ms);
        }
        writer.join();
        // A rest below the threshold raises no event, so this may time out on a busy machine.
        test::spinUntil([&] { return written(bytes.size()); }, 2s);
        // A final pause lets any late event arrive before the test counts events and reads.
        test::spinFor(100ms);
    }
    bool written(std::size_t total) const {
        std::size_t got = 0;
        for (const auto& r : reads) {
            got += r.size();
        }
        // When nothing reads on events, reads stays empty, so the wait ends at once.
        return got >= total || !readOnEvent;
    }

    test::RawPty pty;
    std::unique_ptr<CMSComm> comm;
    bool readOnEvent = true;
    std::vector<CommEvent> events;
    std::vector<std::vector<std::uint8_t>> reads;
};

TEST_F(CommOnPty, OpensWithTheMeterLineSettings) {
    const termios tio = pty.settings();
    EXPECT_EQ(cfgetospeed(&tio), B4800);
    EXPECT_EQ(cfgetispeed(&tio), B4800);
    // CSIZE masks the character size bits; CS8 is eight data bits, and parity and two stop bits
    // must both be off.
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(tio.c_cflag & PARENB);
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
    EXPECT_FALSE(tio.c_lflag & ECHO);
    EXPECT_EQ(comm->device().toStdString(), pty.path());
}

TEST_F(CommOnPty, OneEventPerFrameWhateverTheChunking) {
    // A frame plus one extra byte is exactly kReceiveThreshold bytes, so each write sequence
    // crosses the threshold once.
    const std::vector<std::uint8_t> frame = test::FrameBuilder().extraBytes(1);
    ASSERT_EQ(frame.size(), kReceiveThreshold);
    // Chunks from 1 byte to more than the whole frame must each give a single event carrying the
    // whole frame.
    for (const std::size_t chunk : {1u, 3u, 7u, 20u, 49u, 50u}) {
        reads.clear();
        events.clear();
        writeInChunks(frame, chunk, 3ms);
        EXPECT_THAT(events, ::testing::ElementsAre(CommEvent::Receive)) << "chunk " << chunk;
        EXPECT_THAT(reads, ::testing::ElementsAre(frame)) << "chunk " << chunk;
    }
}

TEST_F(CommOnPty, FewerThanThresholdBytesWaitForMore) {
    // 49 bytes raise no event; adding 2 makes 51, which arrive together in a single read.
    const std::vector<std::uint8_t> head(49, 0x11);
    pty.write(head);
    test::spinFor(300ms);
    EXPECT_TRUE(events.empty());
    const std::vector<std::uint8_t> more{0x22, 0x33};
    pty.write(more);
    ASSERT_TRUE(test::spinUntil([&] { return !reads.empty(); }, 1s));
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].size(), 51u) << "the event carries everything waiting";
}

TEST_F(CommOnPty, DiscardDropsWhatIsWaiting) {
    readOnEvent = false;
    const std::vector<std::uint8_t> bytes(60, 0x5A);
    pty.write(bytes);
    ASSERT_TRUE(test::spinUntil([&] { return !events.empty(); }, 1s));
    comm->discardInput();
    EXPECT_TRUE(comm->readAll().empty());
}

TEST_F(CommOnPty, BurstsAreReadInBoundedPiecesAndNothingIsLost) {
    // One mebibyte filled with a varying byte pattern; only the total and the largest piece are
    // checked.
    std::vector<std::uint8_t> burst(1 << 20);
    for (std::size_t i = 0; i < burst.size(); ++i) {
        burst[i] = static_cast<std::uint8_t>(i * 131 + 7);
    }
    // 64 KiB writes with no pause push far more than kMaxWaitingBytes through the pty.
    writeInChunks(burst, 64 * 1024, 0ms);
    // Fewer bytes than the threshold may be left waiting for more, as the control does.
    const std::vector<std::uint8_t> rest = comm->readAll();
    EXPECT_LT(rest.size(), kReceiveThreshold);
    reads.push_back(rest);
    std::size_t total = 0;
    std::size_t largest = 0;
    for (const auto& r : reads) {
        total += r.size();
        largest = std::max(largest, r.size());
    }
    EXPECT_EQ(total, burst.size());
    // No single read exceeds kMaxWaitingBytes, so the control holds at most that much at a time.
    EXPECT_LE(largest, static_cast<std::size_t>(CMSComm::kMaxWaitingBytes));
}

TEST_F(CommOnPty, NobodyReadingKeepsTheWaitingBytesBounded) {
    readOnEvent = false;
    const std::vector<std::uint8_t> chunk(4096, 0x42);
    std::size_t offered = 0;
    for (int i = 0; i < 64; ++i) {
        // writeWhatFits writes only what the pty accepts, and its return is added to the amount
        // offered.
        offered += pty.writeWhatFits(chunk);
        test::spinFor(5ms);
    }
    EXPECT_GT(offered, static_cast<std::size_t>(CMSComm::kMaxWaitingBytes));
    EXPECT_FALSE(events.empty());
    // Even with nobody reading, the waiting bytes stay within the cap.
    EXPECT_LE(comm->readAll().size(), static_cast<std::size_t>(CMSComm::kMaxWaitingBytes));
}

// How often a reason is told is the link's rule (tests/meter/meter_link_test.cpp); the
// control gives the reason at every attempt.
TEST(CommOpenFailure, MissingDeviceIsNamed) {
    test::qtApp();
    test::TempDir dir;
    // A path in a fresh temporary directory, so no such device exists.
    const std::string missing = (dir.path() / "ttyUSB9").string();
    CMSComm comm(CMSComm::systemNaming(missing));
    const std::string reason = "No serial device " + missing + " (is the meter plugged in?)";
    // Two attempts check that the reason is given each time, not only the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Status opened = comm.open();
        EXPECT_TRUE(opened.is(FailureKind::NotFound)) << attempt;
        EXPECT_EQ(opened.reason(), reason) << attempt;
    }
    // A write after a failed open gives the common not-open text.
    const Status written = comm.write(std::vector<std::uint8_t>{0x11});
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(written.reason(), kPortNotOpenText);
}

TEST(CommOpenFailure, PortHeldByAnotherIsBusy) {
    test::qtApp();
    test::RawPty pty;
    ASSERT_TRUE(pty.ok());
    CMSComm first(CMSComm::systemNaming(pty.path()));
    // The first control holds the pty open, so the second open must fail as in use.
    ASSERT_TRUE(first.open().ok());
    CMSComm second(CMSComm::systemNaming(pty.path()));
    const Status opened = second.open();
    EXPECT_TRUE(opened.is(FailureKind::InUse));
    EXPECT_EQ(opened.reason(), pty.path() + " is in use by another program");
}

TEST(CommOpenFailure, PermissionDeniedNamesOnlyAGroupThatGrantsAccess) {
    // Setting root as owner needs root; the opens then run as an ordinary user, so the modes apply
    // to them.
    if (!test::runningAsRoot()) {
        GTEST_SKIP() << "the devices must belong to root, and the user trying them must not";
    }
    test::qtApp();
    test::TempDir dir;
    constexpr gid_t kRootGroup = 0;
    // The expected hint names this group 'dialout', so the test relies on gid 20 having that name.
    constexpr gid_t kDialoutGroup = 20;
    const struct {
        const char* name;
        gid_t group;
        mode_t mode;
        // A group is named only when it grants both read and write: root's group is not offered,
        // and mode 0640 gives dialout read only.
        const char* hint;
    } rows[] = {
        {"ttyRootOnly", kRootGroup, 0600,
         "it belongs to user root and group root with mode 0600, so no group gives access; "
         "ask an administrator for read and write access to it"},
        {"ttyRootGroup", kRootGroup, 0660,
         "it belongs to user root and group root with mode 0660, so no group gives access; "
         "ask an administrator for read and write access to it"},
        {"ttyDialout", kDialoutGroup, 0660,
         "join the group 'dialout' that owns it (sudo usermod -aG dialout $USER), then log in "
         "again"},
        {"ttyDialoutReadOnly", kDialoutGroup, 0640,
         "it belongs to user root and group dialout with mode 0640, so no group gives access; "
         "ask an administrator for read and write access to it"},
    };
    for (const auto& row : rows) {
        const auto device = dir.path() / row.name;
        // Creates an empty file at each path; its owner, group and mode decide the outcome of the
        // permission check.
        std::ofstream(device) << "";
        ASSERT_EQ(::chown(device.c_str(), 0, row.group), 0);
        ::chmod(device.c_str(), row.mode);
    }
    // Mismatches are collected as text and compared with an empty string, so the report shows each
    // failing row's actual reason.
    const std::string outcome = test::runAsOrdinaryUser([&]() -> std::string {
        std::string failures;
        for (const auto& row : rows) {
            const auto device = (dir.path() / row.name).string();
            CMSComm comm(CMSComm::systemNaming(device));
            const Status opened = comm.open();
            const std::string expected = "Permission denied on " + device + ": " + row.hint;
            if (!opened.is(FailureKind::AccessDenied) || opened.reason() != expected) {
                failures += std::string(row.name) + ": '" + opened.reason() + "'\n";
            }
        }
        return failures;
    });
    EXPECT_EQ(outcome, "");
}

} // namespace
} // namespace quelm
