/*
 * Checks the link trace: TracedLinkPort wraps a port and records through a TraceWriter, with the
 * clock passed in as a function so timestamps are fixed. Reads become lines of hex bytes. Writes,
 * refusals, drops and empty reads become comment lines stamped with UTC times to the millisecond.
 * The writer appends to an existing file, and once it reaches its size limit or a write fails, it
 * stops tracing and calls its stop handler once with a notice.
 */
#include "core/meter/link_trace.h"

#include "meter/fake_link_port.h"
#include "support/temp_dir.h"
#include "support/windows_skips.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quelm {
namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LinkTrace, FormatsUtcTimes) {
    EXPECT_EQ(utcTimestamp(0), "1970-01-01T00:00:00.000Z");
    // Timestamps are milliseconds since the Unix epoch.
    EXPECT_EQ(utcTimestamp(1709210096789), "2024-02-29T12:34:56.789Z");
}

TEST(LinkTrace, RecordsReadsAsHexLinesAndWritesAsTimedComments) {
    const test::TempDir folder; // of its own: another run may trace at the same time
    // The file is seeded with a line that must survive, because the writer appends.
    const auto file = folder.path() / "link.trace";
    { std::ofstream(file) << "# earlier\n"; }
    test::FakeLinkPort port;
    TraceWriter trace(file);
    ASSERT_TRUE(trace.ok());
    std::int64_t now = 1709210096789;
    // The clock captures now by reference, so raising now moves every later stamp.
    TracedLinkPort traced(port, trace, [&] { return now; });

    // The refused write is still traced, marked as refused.
    EXPECT_FALSE(traced.write(std::vector<std::uint8_t>{0x11}).ok()); // refused: not open
    port.opened = true;
    EXPECT_TRUE(traced.write(std::vector<std::uint8_t>{0xFF, 0xAA}).ok());
    port.waiting = {0xAA, 0x61, 0x64};
    now += 1000;
    EXPECT_EQ(traced.readAll(), (std::vector<std::uint8_t>{0xAA, 0x61, 0x64}));
    trace.recordDrop("short read: 3 of 49 bytes", now);
    // Nothing is waiting after the first read, so this read is traced as "read nothing".
    traced.readAll();

    EXPECT_EQ(readFile(file), "# earlier\n"
                              "# 2024-02-29T12:34:56.789Z write 11 (refused)\n"
                              "# 2024-02-29T12:34:56.789Z write FF AA\n"
                              "AA 61 64\n"
                              "# 2024-02-29T12:34:57.789Z dropped: short read: 3 of 49 bytes\n"
                              "# 2024-02-29T12:34:57.789Z read nothing\n");
}

TEST(LinkTrace, UnwritableFileIsReported) {
    TraceWriter trace("/nonexistent-folder/trace.txt");
    EXPECT_FALSE(trace.ok());
}

TEST(LinkTrace, StopsOnceAtItsSizeLimitWithALastComment) {
    const test::TempDir folder;
    const auto file = folder.path() / "trace.txt";
    {
        std::ofstream(file) << "# earlier\n"; // what the file held counts
    }
    constexpr std::uintmax_t kLimit = 400;
    TraceWriter trace(file, kLimit);
    std::vector<std::string> notices;
    trace.setStopHandler([&](const std::string& notice) { notices.push_back(notice); });
    // With ten bytes already in the file and 60 bytes per line, the 400-byte limit is reached
    // after a few records, and the closing comment checked below must still fit within it.
    const std::vector<std::uint8_t> bytes(20, 0xAB); // "AB AB ... AB\n": 60 bytes a line
    for (int i = 0; i < 100; ++i) {
        trace.recordRead(bytes, 0);
    }
    EXPECT_FALSE(trace.tracing());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("reached its limit of 400 bytes"), std::string::npos) << notices[0];
    const std::string text = readFile(file);
    EXPECT_LE(text.size(), kLimit);
    EXPECT_NE(text.find("# 1970-01-01T00:00:00.000Z the trace"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n') << "no record is cut";
}

TEST(LinkTrace, AWriteErrorIsToldOnceAndEndsTracing) {
#ifdef _WIN32
    GTEST_SKIP() << test::kWindowsHasNoDevFull;
#else
    // /dev/full opens, but every write to it fails for lack of space.
    TraceWriter trace("/dev/full");
    ASSERT_TRUE(trace.ok()) << "it opens; the writes fail";
    std::vector<std::string> notices;
    trace.setStopHandler([&](const std::string& notice) { notices.push_back(notice); });
    const std::vector<std::uint8_t> bytes{0x11};
    for (int i = 0; i < 5; ++i) {
        trace.recordWrite(bytes, true, 0);
    }
    EXPECT_FALSE(trace.tracing());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "cannot write the trace to /dev/full: No space left on device; tracing "
                          "stopped");
#endif
}

} // namespace
} // namespace quelm
