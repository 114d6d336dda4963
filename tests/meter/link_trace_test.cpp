#include "meter/link_trace.h"

#include "fake_link_port.h"
#include "support/temp_dir.h"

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
    EXPECT_EQ(utcTimestamp(1709210096789), "2024-02-29T12:34:56.789Z");
}

TEST(LinkTrace, RecordsReadsAsHexLinesAndWritesAsTimedComments) {
    const test::TempDir folder; // of its own: another run may trace at the same time
    const auto file = folder.path() / "link.trace";
    { std::ofstream(file) << "# earlier\n"; }
    test::FakeLinkPort port;
    TraceWriter trace(file);
    ASSERT_TRUE(trace.ok());
    std::int64_t now = 1709210096789;
    TracedLinkPort traced(port, trace, [&] { return now; });

    EXPECT_FALSE(traced.write(std::vector<std::uint8_t>{0x11}).ok()); // refused: not open
    port.opened = true;
    EXPECT_TRUE(traced.write(std::vector<std::uint8_t>{0xFF, 0xAA}).ok());
    port.waiting = {0xAA, 0x61, 0x64};
    now += 1000;
    EXPECT_EQ(traced.readAll(), (std::vector<std::uint8_t>{0xAA, 0x61, 0x64}));
    trace.recordDrop("short read: 3 of 49 bytes", now);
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

} // namespace
} // namespace quelm
