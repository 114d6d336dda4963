// Every quelm-cli command checks its reads and writes: a stream that fails ends the
// command with a message naming the stream and a non-zero status.

#include "cli/commands.h"

#include "core/saving/save_command.h"
#include "core/traverse/traverse_file.h"

#include "support/temp_dir.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace quelm {
namespace {

// One run of the program and how it must end.
struct StreamCase {
    const char* what;
    QStringList arguments;
    QString input;  // a file for standard input; empty for none
    QString output; // a file for standard output; empty for a pipe
    int exitCode;
    // Text that standard error must contain, not the whole of it.
    QString message;
};

TEST(CliStreams, AFailingStreamIsNamedAndEndsTheCommand) {
    test::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    const QString lines = folder + "/lines.hex";
    {
        QFile file(lines);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 10000 short lines, 60000 bytes, give decode output to write, so the full disk is met
        // while writing.
        file.write(QByteArray("02 05\n").repeated(10000));
    }
    const QString saved = folder + "/saved.RavDat";
    // A one-sample recording saved for info and export.
    Recording recording;
    recording.samples = {{21.5f, 24.75f, 1.5f, 12.0f, 0.5f}};
    recording.start = recordingStartAt(1796571910);
    recording.sampleRate = 1;
    ASSERT_TRUE(writeRecordingFiles(saved.toStdString(), recording).ok());
    const QString traverse = folder + "/worked.traverse.json";
    PlanRequest request;
    // A job for a duct of 400 mm diameter, with point 0 entered as 5.0, saved for traverse
    // compute.
    request.duct.diameterMm = 400;
    Result<TraverseJob> job = startTraverseJob(request, UncertaintyInputs{}, TraverseNotes{});
    ASSERT_TRUE(job.ok()) << job.reason();
    enterPointByHand(job.value(), 0, 5.0);
    ASSERT_TRUE(saveTraverseFile(traverse.toStdString(), job.value()).ok());
    // The failures are: reading a folder as standard input or as a named file; /dev/zero, which
    // sends no newline, so the 1048576-byte line limit ends the read; and /dev/full, where every
    // write fails with "No space left on device". Only info, export and traverse are matched with
    // their "quelm-cli command:" prefix. The empty --device value is a usage error and exits 2.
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
        {"info to a full disk",
         {"info", saved},
         "",
         "/dev/full",
         1,
         "quelm-cli info: cannot write to standard output: No space left on device"},
        {"csv export to a full disk",
         {"export", "--format", "csv", saved},
         "",
         "/dev/full",
         1,
         "quelm-cli export: cannot write to standard output: No space left on device"},
        {"json export to a full disk",
         {"export", "--format", "json", saved, saved},
         "",
         "/dev/full",
         1,
         "quelm-cli export: cannot write to standard output: No space left on device"},
        {"traverse plan to a full disk",
         {"traverse", "plan", "--round", "400mm"},
         "",
         "/dev/full",
         1,
         "quelm-cli traverse plan: cannot write to standard output: No space left on device"},
        {"traverse compute to a full disk",
         {"traverse", "compute", traverse},
         "",
         "/dev/full",
         1,
         "quelm-cli traverse compute: cannot write to standard output: No space left on device"},
        {"monitor on no device",
         {"monitor", "--device", "", "--seconds", "1"},
         "",
         "",
         2,
         "Empty value after '--device'."},
    };
    for (const auto& c : cases) {
        QProcess p;
        // With no input file, standard input is the null device, so a command that reads it sees
        // end of file at once instead of waiting.
        if (!c.input.isEmpty()) {
            p.setStandardInputFile(c.input);
        } else {
            p.setStandardInputFile(QProcess::nullDevice());
        }
        // With no output file, standard output stays a pipe that the test never reads.
        if (!c.output.isEmpty()) {
            p.setStandardOutputFile(c.output);
        }
        p.start(QUELM_CLI_PATH, c.arguments);
        // Well inside the commands' own --seconds: the failure ends them, not the clock.
        const bool finished = p.waitForFinished(4000);
        // A run still going after 4 s is killed and waited for, so that the next case starts
        // alone. The case then fails as still running.
        if (!finished) {
            p.kill();
            p.waitForFinished();
        }
        EXPECT_TRUE(finished) << c.what << ": still running";
        // A run ended by a crash, or by the kill above, fails this check.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.what;
        const QString errors = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(errors.contains(c.message)) << c.what << ": " << errors.toStdString();
    }
}

// Every command's help goes to standard output, checked as its results are; an unknown
// option is a usage error of the command that names it.
TEST(CliStreams, EveryCommandsHelpIsCheckedAndItsUsageErrorsExitWithTwo) {
    // Each entry in cli::kCommands is checked three ways: help to /dev/full must exit 1, help to a
    // pipe must exit 0, and --bogus must exit 2.
    for (const cli::Command& c : cli::kCommands) {
        const char* command = c.name;
        QProcess p;
        p.setStandardInputFile(QProcess::nullDevice());
        // Help that cannot be written fails like any result: status 1, and a message naming the
        // command that ends with a newline.
        p.setStandardOutputFile("/dev/full");
        p.start(QUELM_CLI_PATH, {command, "--help"});
        ASSERT_TRUE(p.waitForFinished(10000)) << command;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << command;
        EXPECT_EQ(p.exitCode(), 1) << command;
        const QString errors = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(errors.contains(
            QString("quelm-cli %1: cannot write to standard output: No space left on device\n")
                .arg(command)))
            << errors.toStdString();

        // To a stream that takes it, the help is there and the status is 0.
        QProcess shown;
        shown.start(QUELM_CLI_PATH, {command, "--help"});
        ASSERT_TRUE(shown.waitForFinished(10000)) << command;
        EXPECT_EQ(shown.exitCode(), 0) << command;
        // The help text itself must mention --help.
        EXPECT_TRUE(shown.readAllStandardOutput().contains("--help")) << command;

        QProcess wrong;
        wrong.start(QUELM_CLI_PATH, {command, "--bogus"});
        ASSERT_TRUE(wrong.waitForFinished(10000)) << command;
        EXPECT_EQ(wrong.exitCode(), 2) << command;
        // The message names the option without its leading dashes, and is prefixed with the
        // command that rejected it.
        EXPECT_TRUE(wrong.readAllStandardError().contains(
            QString("quelm-cli %1: Unknown option 'bogus'").arg(command).toUtf8()))
            << command;
    }
}

} // namespace
} // namespace quelm
