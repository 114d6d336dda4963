// Every quelm-cli command reads its command line one way: a usage error of any kind ends it
// with status 2 and the same two lines, its help names it as the user types it, and the
// commands that draw say nothing on standard error when they succeed. The checks that apply
// to every command go over the program's own list of them, so a new command gets them too.

#include "cli/commands.h"
#include "cli/traverse_commands.h"

#include "core/saving/save_command.h"

#include "support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>

namespace quelm {
namespace {

namespace fs = std::filesystem;

// Holds what one run of the program left behind: its exit status and both output streams, read as
// UTF-8.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Like the traverse test's runner, but with an environment argument, so a test can run the program
// with variables removed or changed. It defaults to the test's own environment.
CliRun cli(const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QUELM_CLI_PATH, arguments);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Before each test, writes a two-sample recording into a fresh temporary folder, as the file the
// reading commands are given.
class CliUsage : public ::testing::Test {
protected:
    CliUsage() {
        Recording recording;
        recording.samples = {{21.5f, 24.75f, 1.5f, 12.0f, 0.5f},
                             {22.0f, 25.0f, 1.75f, 14.0f, 0.6f}};
        recording.start = recordingStartAt(1796571910);
        recording.sampleRate = 1;
        recording.units.tempUnitText = "C";
        recording.units.velocityUnitText = "m/s";
        recording.yAxis = {10, 0};
        // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a constructor.
        // A failed write shows up both here and in the runs that read the file.
        EXPECT_TRUE(writeRecordingFiles(saved_, recording).ok());
    }

    // A path in the temporary folder for an output the tests check was or was not written.
    fs::path out(const char* name) const { return dir_.path() / name; }

    test::TempDir dir_;
    // Declared after dir_ because members start in declaration order, and this path is built from
    // dir_.path().
    const fs::path saved_ = dir_.path() / "saved.RavDat";
};

// One command line that must be refused: its arguments, with the command's name first, and the
// error text that follows "quelm-cli NAME: ".
struct UsageCase {
    const char* what;
    QStringList arguments; // the command's name first
    QString message;       // what is wrong, as the first line tells it
};

TEST_F(CliUsage, EveryUsageErrorOfEveryCommandExitsWithTwoInOneForm) {
    const QString file = q(saved_);
    const QString folder = q(dir_.path());
    const QString png = q(out("u.png"));
    const QString pdf = q(out("u.pdf"));
    const QString data = q(out("u.RavDat"));
    // A simulated recording of 3 samples at rate 1. Most record cases add "-o" and one fault; the
    // missing-option case leaves out "-o" on purpose.
    const QStringList record = {"record", "--simulate", "--rate", "1", "--count", "3"};
    // The "--output=" case expects the message to name the short form '-o', even though the long
    // form was typed.
    const UsageCase cases[] = {
        {"decode, unknown option", {"decode", "--bogus"}, "Unknown option 'bogus'."},
        {"decode, missing value", {"decode", "--limits"}, "Missing value after '--limits'."},
        {"decode, extra argument", {"decode", file, file}, "Unexpected argument '" + file + "'."},
        {"decode, bad value",
         {"decode", "--limits", "1,2"},
         "--limits needs six numbers separated by commas."},

        {"monitor, unknown option",
         {"monitor", "--simulate", "--bogus"},
         "Unknown option 'bogus'."},
        {"monitor, missing source", {"monitor"}, "Give one of --device, --port or --simulate."},
        {"monitor, extra argument", {"monitor", "--simulate", "x"}, "Unexpected argument 'x'."},
        {"monitor, bad value",
         {"monitor", "--port", "17"},
         "--port needs a whole number from 1 to 16."},

        {"simulate, unknown option", {"simulate", "--bogus"}, "Unknown option 'bogus'."},
        {"simulate, missing value", {"simulate", "--period"}, "Missing value after '--period'."},
        {"simulate, extra argument", {"simulate", "x"}, "Unexpected argument 'x'."},
        {"simulate, bad value",
         {"simulate", "--fault", "meltdown"},
         "Unknown fault 'meltdown' (one of: silence, garbage, split, bad-trailer, mid-read, "
         "vanish)."},

        {"record, an option the help does not list", record + QStringList{"-o", data, "--help-all"},
         "Unknown option 'help-all'."},
        {"record, missing option", record, "Missing option -o FILE."},
        {"record, extra argument", record + QStringList{"-o", data, "x"},
         "Unexpected argument 'x'."},
        {"record, bad value",
         {"record", "--simulate", "--rate", "1", "--count", "-1", "-o", data},
         "--count needs a whole number from 0 to 2147483647."},
        {"record, a file of one sample", record + QStringList{"--split", "1", "-o", data},
         "--split needs a whole number from 2 to 5000."},
        {"record, a file larger than the store",
         record + QStringList{"--split", "5001", "-o", data},
         "--split needs a whole number from 2 to 5000."},
        {"record, both lengths", record + QStringList{"--duration", "3s", "-o", data},
         "Give one of --count or --duration."},
        {"record, no length",
         {"record", "--simulate", "--rate", "1", "-o", data},
         "Give one of --count or --duration."},
        {"record, bad duration",
         {"record", "--simulate", "--rate", "1", "--duration", "1.5h", "-o", data},
         "--duration needs a time such as 90s, 45m, 8h or 7d (a plain number is seconds), from "
         "1s to 3650d."},

        {"recover, unknown option", {"recover", "--bogus"}, "Unknown option 'bogus'."},
        {"recover, missing value", {"recover", folder, "-o"}, "Missing value after '-o'."},
        {"recover, extra argument", {"recover", folder, "x"}, "Unexpected argument 'x'."},
        {"recover, bad value", {"recover", folder, "-o", ""}, "Empty value after '-o'."},

        {"info, unknown option", {"info", "--bogus", file}, "Unknown option 'bogus'."},
        {"info, missing argument", {"info"}, "Missing argument FILE."},
        {"info, extra argument", {"info", file, "x"}, "Unexpected argument 'x'."},

        {"export, unknown option", {"export", "--bogus", file}, "Unknown option 'bogus'."},
        {"export, missing argument", {"export"}, "Missing argument FILE."},
        {"export, extra argument",
         {"export", file, "x"},
         "Unexpected argument 'x': the text export takes one FILE (csv and json take several)."},
        {"export, txt with several files",
         {"export", "--format", "txt", file, file, "-o", q(out("u.csv"))},
         "Unexpected argument '" + file +
             "': the text export takes one FILE (csv and json take several)."},
        {"export, missing value", {"export", file, "-o"}, "Missing value after '-o'."},
        {"export, unknown format",
         {"export", file, "--format", "xlsx"},
         "Unknown format 'xlsx' (use txt, csv or json)."},
        {"export, missing format", {"export", file, "--format"}, "Missing value after '--format'."},
        {"export, empty output", {"export", file, "-o", ""}, "Empty value after '-o'."},
        {"export, empty output spelled long",
         {"export", "--format", "csv", file, "--output="},
         "Empty value after '-o'."},
        {"export, output over its data file",
         {"export", "--format", "csv", file, "-o", file},
         "-o names the data file '" + file + "' itself; choose another OUT."},

        {"render, unknown option",
         {"render", file, "-o", png, "--bogus"},
         "Unknown option 'bogus'."},
        {"render, missing option", {"render", file}, "Missing option -o OUT.png."},
        {"render, extra argument", {"render", file, "x", "-o", png}, "Unexpected argument 'x'."},
        {"render, bad value",
         {"render", file, "-o", png, "--y-offset", "1"},
         "--y-offset takes one of 0, 2, 5, -2, -5."},

        {"report, unknown option",
         {"report", file, "-o", pdf, "--bogus"},
         "Unknown option 'bogus'."},
        {"report, missing argument", {"report", "-o", pdf}, "Missing argument FILE."},
        {"report, extra argument", {"report", file, "x", "-o", pdf}, "Unexpected argument 'x'."},
        {"report, bad value",
         {"report", file, "-o", pdf, "--paper", "a3"},
         "Unknown paper 'a3' (use a4 or letter)."},

        {"traverse, unknown option", {"traverse", "--bogus"}, "Unknown option 'bogus'."},
        {"traverse, missing subcommand", {"traverse"}, "Missing argument SUBCOMMAND."},
        {"traverse, unknown subcommand",
         {"traverse", "report-all"},
         "Unknown subcommand 'report-all' (use plan or compute or report)."},
    };
    // Each case must end with status 2, print nothing on standard output, and print exactly two
    // lines on standard error: the message under the command's name, then the pointer to that
    // command's help.
    for (const UsageCase& c : cases) {
        const CliRun run = cli(c.arguments);
        const QString& command = c.arguments.constFirst();
        EXPECT_EQ(run.exitCode, 2) << c.what;
        EXPECT_EQ(run.err,
                  QString("quelm-cli %1: %2\nTry 'quelm-cli %1 --help'.\n").arg(command, c.message))
            << c.what;
        EXPECT_TRUE(run.out.isEmpty()) << c.what;
    }
    // None of the refused commands may have written an output, including the first numbered part a
    // split recording would produce.
    for (const char* written : {"u.png", "u.pdf", "u.RavDat", "u.csv", "u-0001.RavDat"}) {
        EXPECT_FALSE(fs::exists(out(written))) << written;
    }
}

// Every command as the user types it, and every subcommand of traverse with it.
QList<QStringList> typedCommands() {
    QList<QStringList> all;
    for (const cli::Command& command : cli::kCommands) {
        all << QStringList{command.name};
    }
    for (const cli::TraverseSubcommand& subcommand : cli::kTraverseSubcommands) {
        all << QStringList{"traverse", subcommand.name};
    }
    return all;
}

// Every option of every command that takes a value, as its --help lists them, refuses an
// empty one as a usage error before anything else is looked at.
TEST_F(CliUsage, AnEmptyValueOfAnyOptionIsAUsageError) {
    // Matches help lines that start with two spaces, an optional "-x, " short form, then a long
    // option followed by " <", which marks an option that takes a value. MultilineOption lets "^"
    // match at the start of every line of the help.
    const QRegularExpression optionLine("^  (-[a-z], )?(--[a-z-]+) <",
                                        QRegularExpression::MultilineOption);
    int checked = 0;
    for (const QStringList& command : typedCommands()) {
        const QString name = command.join(' ');
        const CliRun help = cli(command + QStringList{"--help"});
        for (auto option = optionLine.globalMatch(help.out); option.hasNext();) {
            const QRegularExpressionMatch match = option.next();
            // In "  -o, --output <...>" the first capture is "-o, " and its first two characters
            // "-o" are the name the error must use. An option with no short form is named by its
            // long form.
            const QString shortName = match.captured(1).left(2);
            const QString typed = shortName.isEmpty() ? match.captured(2) : shortName;
            // The long form is given with an empty argument after it, so the empty value is
            // refused whichever spelling the error names.
            const CliRun run = cli(command + QStringList{match.captured(2), ""});
            EXPECT_EQ(run.exitCode, 2) << name.toStdString() << " " << typed.toStdString();
            EXPECT_EQ(run.err.toStdString(),
                      QString("quelm-cli %1: Empty value after '%2'.\nTry 'quelm-cli %1 --help'.\n")
                          .arg(name, typed)
                          .toStdString());
            // Counting the options checked catches a help text that lists fewer options than
            // expected, which the loop alone would pass.
            ++checked;
        }
    }
    // decode 1, monitor 4, simulate 3, record 7, recover 1, info 2, export 2, render 5,
    // report 3, traverse plan 16, traverse report 2.
    EXPECT_EQ(checked, 46);
}

// An empty entry at either end of the --show list must be refused with status 2 before any file is
// written.
TEST_F(CliUsage, AnEmptyChannelNameIsRefusedByRenderAndReport) {
    for (const auto& [command, file] :
         {std::pair{"render", "e.png"}, std::pair{"report", "e.pdf"}}) {
        for (const QString& list : {QString("airt,"), QString(",flow")}) {
            const CliRun run = cli({command, q(saved_), "-o", q(out(file)), "--show", list});
            EXPECT_EQ(run.exitCode, 2) << command << " --show '" << list.toStdString() << "'";
            EXPECT_TRUE(run.err.startsWith(QString("quelm-cli %1: --show takes channel names "
                                                   "from airt, irt, airv, flow, separated by "
                                                   "commas; an empty name is none of them.\n")
                                               .arg(command)))
                << run.err.toStdString();
            EXPECT_FALSE(fs::exists(out(file))) << command;
        }
    }
}

// The arguments a command's help lists under "Arguments:", by name, in order.
QStringList listedArguments(const QString& help) {
    // Takes every line after the first "Arguments:" header that starts with exactly two spaces and
    // a non-space, and keeps its first word. Deeper-indented lines do not match, and help with no
    // such header gives an empty list.
    const QRegularExpression argumentLine("^  (\\S+)");
    QStringList names;
    const QStringList lines = help.section("\nArguments:\n", 1).split('\n');
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = argumentLine.match(line);
        if (match.hasMatch()) {
            names << match.captured(1);
        }
    }
    return names;
}

// The usage line shows each argument as the user types it: NAME, [NAME] when optional or
// NAME... when repeated, in the order the help lists them.
TEST_F(CliUsage, HelpNamesTheCommandAsTheUserTypesIt) {
    // The folder holding the built program, which must not appear anywhere in a command's help.
    const QString buildFolder = q(fs::path(QUELM_CLI_PATH).parent_path());
    for (const QStringList& typed : typedCommands()) {
        const std::string command = typed.join(' ').toStdString();
        const CliRun run = cli(typed + QStringList{"--help"});
        EXPECT_EQ(run.exitCode, 0) << command;
        const QString start = "Usage: quelm-cli [options] " + typed.join(' ');
        const QString usage = run.out.section('\n', 0, 0);
        // The usage line must be this prefix alone or the prefix followed by a space. ASSERT stops
        // the test here, because the argument split below depends on it.
        ASSERT_TRUE(usage == start || usage.startsWith(start + ' ')) << usage.toStdString();
        // The words after the command are the arguments as the usage line shows them, compared one
        // to one with the names under "Arguments:".
        const QStringList shown = usage.mid(start.size()).split(' ', Qt::SkipEmptyParts);
        const QStringList listed = listedArguments(run.out);
        ASSERT_EQ(shown.size(), listed.size()) << usage.toStdString();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // Each shown argument may be its listed name bare, in brackets, or followed by "...".
            EXPECT_TRUE(shown[i] == listed[i] || shown[i] == "[" + listed[i] + "]" ||
                        shown[i] == listed[i] + "...")
                << command << ": " << shown[i].toStdString();
        }
        EXPECT_FALSE(run.out.contains(buildFolder)) << command << ": " << run.out.toStdString();
        EXPECT_FALSE(run.out.contains("The command.")) << command << ": " << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << command << ": " << run.err.toStdString();
    }
}

// Outside a login session (root in a container, a cron job) there is no runtime folder; the
// drawing commands still say nothing but their results, and leave nothing behind.
TEST_F(CliUsage, DrawingCommandsSayNothingOnStandardErrorWhenTheySucceed) {
    test::TempDir temporary;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("XDG_RUNTIME_DIR");
    environment.insert("TMPDIR", q(temporary.path()));
    const CliRun render = cli({"render", q(saved_), "-o", q(out("ok.png"))}, environment);
    EXPECT_EQ(render.exitCode, 0);
    EXPECT_TRUE(render.err.isEmpty()) << render.err.toStdString();
    const CliRun report = cli({"report", q(saved_), "-o", q(out("ok.pdf"))}, environment);
    EXPECT_EQ(report.exitCode, 0);
    EXPECT_TRUE(report.err.isEmpty()) << report.err.toStdString();
    EXPECT_TRUE(fs::exists(out("ok.png")) && fs::exists(out("ok.pdf")));
    EXPECT_TRUE(fs::is_empty(temporary.path())) << "a runtime folder was left in TMPDIR";
}

} // namespace
} // namespace quelm
