// Every quelm-cli command checks its reads and writes: a stream that fails ends the
// command with a message naming the stream and a non-zero status.

#include "support/temp_dir.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace quelm {
namespace {

struct StreamCase {
    const char* what;
    QStringList arguments;
    QString input;  // a file for standard input; empty for none
    QString output; // a file for standard output; empty for a pipe
    int exitCode;
    QString message;
};

TEST(CliStreams, AFailingStreamIsNamedAndEndsTheCommand) {
    test::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    const QString lines = folder + "/lines.hex";
    {
        QFile file(lines);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("02 05\n").repeated(10000));
    }
    const StreamCase cases[] = {
        {"decode from a folder",
         {"decode"},
         folder,
         "",
         1,
         "cannot read standard input: Is a directory"},
        {"decode of a folder",
         {"decode", folder},
         "",
         "",
         1,
         "cannot read " + folder + ": Is a directory"},
        {"decode of endless input",
         {"decode"},
         "/dev/zero",
         "",
         1,
         "cannot read standard input: a line is longer than 1048576 bytes"},
        {"decode to a full disk",
         {"decode"},
         lines,
         "/dev/full",
         1,
         "cannot write to standard output: No space left on device"},
        {"monitor to a full disk",
         {"monitor", "--simulate", "--seconds", "5"},
         "",
         "/dev/full",
         1,
         "cannot write to standard output: No space left on device"},
        {"simulate to a full disk",
         {"simulate", "--seconds", "5"},
         "",
         "/dev/full",
         1,
         "cannot write to standard output: No space left on device"},
        {"monitor tracing to a full disk",
         {"monitor", "--simulate", "--trace", "/dev/full", "--seconds", "5"},
         "",
         "",
         1,
         "cannot write the trace to /dev/full: No space left on device; tracing stopped"},
        {"usage to a full disk",
         {"--help"},
         "",
         "/dev/full",
         1,
         "cannot write to standard output: No space left on device"},
        {"monitor on no device",
         {"monitor", "--device", "", "--seconds", "1"},
         "",
         "",
         2,
         "--device needs a path"},
    };
    for (const auto& c : cases) {
        QProcess p;
        if (!c.input.isEmpty()) {
            p.setStandardInputFile(c.input);
        } else {
            p.setStandardInputFile(QProcess::nullDevice());
        }
        if (!c.output.isEmpty()) {
            p.setStandardOutputFile(c.output);
        }
        p.start(QUELM_CLI_PATH, c.arguments);
        // Well inside the commands' own --seconds: the failure ends them, not the clock.
        const bool finished = p.waitForFinished(4000);
        if (!finished) {
            p.kill();
            p.waitForFinished();
        }
        EXPECT_TRUE(finished) << c.what << ": still running";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.what;
        const QString errors = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(errors.contains(c.message)) << c.what << ": " << errors.toStdString();
    }
}

} // namespace
} // namespace quelm
