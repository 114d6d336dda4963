// quelm-cli with file names the system allows but that are not UTF-8: every command
// reads and writes exactly the bytes it was given.

#include "core/common/recording.h"
#include "core/saving/save_command.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quelm {
namespace {

namespace fs = std::filesystem;

// "café" in Latin-1: a name Qt's own file name encoding would turn into "caf\uFFFD".
const std::string kLatin1Stem = "caf\xe9";

// Runs quelm-cli with arguments passed as bytes, standard output and error thrown away.
int runCli(const std::vector<std::string>& arguments) {
    // execv needs an array of mutable char pointers ending in nullptr. The pointers point into
    // program and copies, which stay alive until the child has exec'd or the parent has waited.
    std::vector<char*> argv;
    std::string program = QUELM_CLI_PATH;
    argv.push_back(program.data());
    // The arguments are const, so they are copied to get the writable buffers execv takes.
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    // The child sends both of its output streams to /dev/null and replaces itself with the
    // program. If execv fails, _exit(127) ends the child without running the parent's exit
    // handlers or the test framework.
    const pid_t child = ::fork();
    if (child == 0) {
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that ended on a signal gives -1, which can never equal the expected 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Recording twoSamples() {
    Recording r;
    r.samples = {{21.5f, 24.75f, 1.0f, 12.34f, 0.5f}, {22.0f, 25.0f, 1.5f, 13.0f, 0.6f}};
    // A fixed start time keeps the saved file the same on every run.
    r.start = recordingStartAt(1796571910);
    r.sampleRate = 1;
    r.units = {.tempInF = 0,
               .tempUnitText = "C",
               .velocityUnitIndex = MetresPerSecond,
               .velocityUnitText = "m/s",
               .velocityFactor = 1.0f};
    return r;
}

class CliFileNames : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = dir_.path() / (kLatin1Stem + ".RavDat");
        // The recording is written under an ASCII name and then renamed. This way only the program
        // under test ever handles the Latin-1 name.
        ASSERT_TRUE(writeRecordingFiles(dir_.path() / "source.RavDat", twoSamples()).ok());
        fs::rename(dir_.path() / "source.RavDat", data_);
    }

    test::TempDir dir_;
    fs::path data_;
};

TEST_F(CliFileNames, FileCommandsReadAndWriteTheNamesAsGiven) {
    struct Case {
        std::vector<std::string> arguments;
        fs::path written; // empty when the command writes to standard output
    };
    const fs::path folder = dir_.path();
    // Each case gives the expected output file. info writes to standard output, so its expected
    // file is empty. export without -o replaces the ".RavDat" ending with ".csv" and keeps the
    // Latin-1 stem.
    const Case cases[] = {
        {{"info", data_.native()}, {}},
        {{"export", data_.native()}, folder / (kLatin1Stem + ".csv")},
        {{"export", data_.native(), "-o", (folder / (kLatin1Stem + "-2.csv")).native()},
         folder / (kLatin1Stem + "-2.csv")},
        {{"render", data_.native(), "-o", (folder / (kLatin1Stem + ".png")).native()},
         folder / (kLatin1Stem + ".png")},
        {{"report", data_.native(), "-o", (folder / (kLatin1Stem + ".pdf")).native()},
         folder / (kLatin1Stem + ".pdf")},
    };
    for (const Case& c : cases) {
        // Success is judged by the exit code and, where a file is expected, by that exact byte
        // path existing as a regular file.
        EXPECT_EQ(runCli(c.arguments), 0) << c.arguments[0];
        if (!c.written.empty()) {
            EXPECT_TRUE(fs::is_regular_file(c.written)) << c.arguments[0];
        }
    }
}

TEST_F(CliFileNames, RecordSavesUnderTheNameAsGiven) {
    const fs::path out = dir_.path() / ("rec-" + kLatin1Stem);
    // record is given a name without an extension and writes both "rec-café.RavDat" and
    // "rec-café.csv" beside each other, keeping the Latin-1 bytes.
    EXPECT_EQ(runCli({"record", "--simulate", "--rate", "1", "--count", "2", "-o", out.native()}),
              0);
    EXPECT_TRUE(fs::is_regular_file(dir_.path() / ("rec-" + kLatin1Stem + ".RavDat")));
    EXPECT_TRUE(fs::is_regular_file(dir_.path() / ("rec-" + kLatin1Stem + ".csv")));
}

} // namespace
} // namespace quelm
