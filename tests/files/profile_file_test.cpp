/*
 * Tests ProfileFile, which finds sections and keys by name without regard to case and gives the
 * default only when a key is absent. readInt takes leading digits and caps large values, and
 * readText keeps a present empty value and cuts long ones to 259 characters. Writes create the
 * file, section and key as needed, replace values in place, keep foreign lines and quote values
 * that would not otherwise read back the same. The last test checks that a read refuses a pipe in
 * the file's place rather than waiting on it.
 */
#include "core/settings/profile_file.h"

#include "support/temp_dir.h"
#include "support/windows_skips.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>

#ifndef _WIN32
#include "support/name_swapping_with_fifo.h"
#endif

namespace quelm {
namespace {

// Read in binary so the line endings compare exactly as written.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ProfileFileTest : public ::testing::Test {
protected:
    // Binary, so a test's \r\n reaches the file unchanged.
    void write(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
    std::filesystem::path file() const { return dir.path() / "test.ini"; }

    test::TempDir dir;
};

TEST_F(ProfileFileTest, ReadsIntegersByTheirLeadingDigits) {
    write("[S]\r\nplain=42\r\nsigned=-7\r\nlead=12abc\r\nword=abc\r\nempty=\r\n spaced = 5 \r\n"
          "huge=99999999999\r\n");
    const ProfileFile p(file());
    struct Case {
        const char* key;
        int expected;
    };
    // 12abc gives its leading 12, a present value without digits gives 0 rather than the default,
    // blanks around 5 are dropped, 99999999999 is capped at 2147483647, and only the absent key
    // gives 9.
    const Case cases[] = {{"plain", 42}, {"signed", -7}, {"lead", 12},         {"word", 0},
                          {"empty", 0},  {"spaced", 5},  {"huge", 2147483647}, {"absent", 9}};
    for (const auto& c : cases) {
        EXPECT_EQ(p.readInt("S", c.key, 9), c.expected) << c.key;
    }
    EXPECT_EQ(p.readInt("Other", "plain", 9), 9) << "keys belong to their section";
}

TEST_F(ProfileFileTest, PresentEmptyTextIsNotTheDefault) {
    write("[Limits]\nHi1 limit=\nHi2 limit=150.5\n");
    const ProfileFile p(file());
    EXPECT_EQ(p.readText("Limits", "Hi1 limit", "140.0"), "");
    EXPECT_EQ(p.readText("Limits", "Hi2 limit", "940.0"), "150.5");
    EXPECT_EQ(p.readText("limits", "HI2 LIMIT", "x"), "150.5") << "names ignore case";
    EXPECT_EQ(p.readText("Limits", "Hi3 limit", "5900.0"), "5900.0");
    EXPECT_EQ(ProfileFile(dir.path() / "missing.ini").readText("A", "B", "d"), "d");
}

TEST_F(ProfileFileTest, TextIsCutTo259Characters) {
    write("[S]\nk=" + std::string(400, 'x') + "\n");
    EXPECT_EQ(ProfileFile(file()).readText("S", "k", "").size(), 259u);
}

TEST_F(ProfileFileTest, WritesCreateFileSectionAndKeyAndReplaceValues) {
    ProfileFile p(file());
    ASSERT_TRUE(p.writeText("COMInfo", "COM num", "1"));
    ASSERT_TRUE(p.writeText("YGAINInfo", "GAIN num", "3"));
    ASSERT_TRUE(p.writeText("COMInfo", "COM num", "4"));
    ASSERT_TRUE(p.writeText("COMInfo", "Other", "x"));
    // A file the writer creates gets kNewProfileLineEnding; COM num is replaced where it stands,
    // Other goes at the end of its section and a new section at the end of the file.
    const std::string nl = kNewProfileLineEnding;
    EXPECT_EQ(slurp(file()), "[COMInfo]" + nl + "COM num=4" + nl + "Other=x" + nl + "[YGAINInfo]" +
                                 nl + "GAIN num=3" + nl);
    EXPECT_EQ(p.readInt("COMInfo", "COM num", 1), 4);

    // A value never breaks out of its line.
    ASSERT_TRUE(p.writeText("S", "k", "a\nb"));
    EXPECT_EQ(p.readText("S", "k", ""), "a b");
}

TEST_F(ProfileFileTest, AValueReadsBackAsItWasWritten) {
    // Blanks around a value and a pair of quotes around it only survive a read inside
    // quotes: a limit read from such a file and written back at close must not change.
    // The file's own line ends are kept (a new file gets the system's).
    write("[S]\n");
    ProfileFile p(file());
    // Blanks, tabs and quotes at the edges, an empty value and a lone quote must each read back as
    // written.
    for (const char* value : {" -4 ", "\t5", "\"35.5\"", "\"\"", "\" 1", "a \"b\" c", "", "\""}) {
        ASSERT_TRUE(p.writeText("S", "k", value));
        EXPECT_EQ(p.readText("S", "k", "absent"), value) << slurp(file());
    }
    ASSERT_TRUE(p.writeText("S", "k", "140.0"));
    EXPECT_EQ(slurp(file()), "[S]\nk=140.0\n") << "plain values are written plain";
}

TEST_F(ProfileFileTest, KeepsForeignLinesAndFailsCleanly) {
    write("; a comment\n[A]\nx=1\n\n[B]\ny=2\n");
    ProfileFile p(file());
    ASSERT_TRUE(p.writeText("A", "z", "3"));
    // z goes after the last key of A, before the blank line; the comment and section B stay as
    // they were.
    EXPECT_EQ(slurp(file()), "; a comment\n[A]\nx=1\nz=3\n\n[B]\ny=2\n");

    ProfileFile nowhere(dir.path() / "no-such-folder" / "x.ini");
    // A missing folder makes the write return false, and a read then gives the default.
    EXPECT_FALSE(nowhere.writeText("A", "b", "c"));
    EXPECT_EQ(nowhere.readInt("A", "b", 7), 7);
}

TEST_F(ProfileFileTest, AFileSwappedForAPipeWhileBeingOpenedIsRefusedWithoutWaiting) {
#ifdef _WIN32
    GTEST_SKIP() << test::kWindowsHasNoFifos;
#else
    test::NameSwappingWithFifo swapping(file(), "[S]\nk=1\n");
    if (!swapping.whyNot().empty()) {
        GTEST_SKIP() << swapping.whyNot();
    }
    constexpr int kReads = 20000;
    // Each read must either find k=1 or fail because the name is not a regular file; the first
    // other outcome is kept and stops the loop.
    auto reads = std::async(std::launch::async, [this] {
        std::string unexpected;
        for (int i = 0; i < kReads && unexpected.empty(); ++i) {
            const ProfileLoad load = loadProfile(file());
            const bool read = load.status.ok() && load.text.find("S", "k") == "1";
            if (!read && !load.status.reason().ends_with("it is not a regular file.")) {
                unexpected = load.status.ok() ? "read without the key" : load.status.reason();
            }
        }
        return unexpected;
    });
    // Far longer than the reads take; only a read stuck waiting on the pipe outlasts it.
    const bool finished = reads.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
    swapping.stop();
    // Readers may still be blocked on the pipe after stop(); releasing them until the task ends
    // keeps the future's destructor, which waits for an async task, from hanging the test.
    while (reads.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        swapping.releaseWaitingReaders();
    }
    EXPECT_TRUE(finished) << "a read waited for a writer on the pipe";
    EXPECT_EQ(reads.get(), "");
#endif
}

} // namespace
} // namespace quelm
