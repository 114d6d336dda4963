// quelm-cli traverse plan and compute, run as a user runs them: the plan's table and JSON
// against the methods' tables, the traverse file a plan writes, the results of a file with
// readings against the core's own, and the errors with their statuses.

#include "core/common/value_format.h"
#include "core/traverse/traverse_file.h"
#include "core/traverse/traverse_job.h"

#include "support/temp_dir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>

namespace quelm {
namespace {

namespace fs = std::filesystem;

// Holds what one run of the program left behind: its exit status and everything it wrote to
// standard output and standard error, each read as UTF-8.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built program at QUELM_CLI_PATH with the given arguments and collects its status and
// both streams. It waits at most 20 seconds. After that it kills the process and waits again, so
// the streams can still be read and the test goes on with whatever status results.
CliRun cli(const QStringList& arguments) {
    QProcess p;
    // Gives the program an empty standard input, so a command that reads input meets its end at
    // once instead of waiting on the test's own input.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QUELM_CLI_PATH, arguments);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
    }
    // Both streams are read only after the process has ended, so they hold all of its output.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Puts "traverse" in front of the arguments, so the cases below list only what follows that word.
CliRun traverse(const QStringList& arguments) {
    return cli(QStringList{"traverse"} + arguments);
}

// Converts a filesystem path to the QString form the argument lists take, by way of its narrow
// string.
QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Parses standard output as one JSON document and records a failure, showing the output, if it
// does not parse. The check does not stop the test, so a bad document gives an empty object and
// every later lookup fails its own check.
QJsonObject jsonOf(const CliRun& run) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    return document.object();
}

// The rows of the plan's point table.
int pointRows(const QString& out) {
    // Keeps only the text after the first copy of the table's header line, which leaves 0 rows if
    // the header is missing. It then counts the lines that start with spaces, a whole number,
    // spaces, another whole number and a space. "   1      1     0.032 ..." counts, but a port row
    // such as "   1      45.1      1.78" does not, because 45.1 is followed by a dot, not a space.
    return static_cast<int>(out.section("Line  Point  Fraction  Depth mm  Depth in\n", 1)
                                .split('\n', Qt::SkipEmptyParts)
                                .filter(QRegularExpression("^ +\\d+ +\\d+ "))
                                .size());
}

// One run of "traverse plan": a label for failure messages, the arguments after "plan", the exact
// opening lines, the number of point rows, and lines that must appear anywhere in the output.
struct PlanCase {
    const char* what;
    QStringList arguments;
    QStringList heading; // the first lines
    int points;
    QStringList lines; // whole lines the output holds
};

// Each case checks the opening lines in order, the number of point rows and some whole lines. A
// trailing "" in a heading requires a blank line right after it; the equal-area 200 mm case checks
// only three opening lines.
TEST(CliTraversePlan, PrintsThePointsOfEachDuctAndMethodAsATable) {
    const PlanCase cases[] = {
        {"round, the defaults",
         {"--round", "400mm"},
         {"Duct         Round, 400 mm",
          "Method       Log-linear (ISO 3966), log-Tchebycheff in ASHRAE 111",
          "Lines        2 diameters at 90\u00b0, 6 points each, 12 in all",
          "Port offset  0.0 mm (0.00 in)", ""},
         12,
         {"   1      1     0.032      12.8      0.50",
          "   2      6     0.968     387.2     15.24"}},
        {"round in inches, log-Tchebycheff on 3 diameters behind a port",
         {"--round", "16in", "--method", "log-tchebycheff", "--points", "8", "--lines", "3",
          "--offset", "25mm"},
         {"Duct         Round, 406.4 mm", "Method       Log-Tchebycheff (ISO 3966)",
          "Lines        3 diameters at 60\u00b0, 8 points each, 24 in all",
          "Port offset  25.0 mm (0.98 in)", ""},
         24,
         {"   3      2     0.100      65.6      2.58",
          "   3      8     0.976     421.6     16.60"}},
        {"rectangular in inches, its ports listed",
         {"--rect", "24x16in", "--offset", "1in"},
         {"Duct         Rectangular, 609.6 \u00d7 406.4 mm",
          "Method       Log-Tchebycheff (ASHRAE 111)",
          "Lines        5 ports along the width, 5 points each, 25 in all",
          "Port offset  25.4 mm (1.00 in)", ""},
         25,
         {"Port  Along mm  Along in", "   1      45.1      1.78", "   5     564.5     22.22",
          "   1      1     0.074      55.5      2.18"}},
        {"round equal-area, points moved from the wall",
         {"--round", "200mm", "--method", "equal-area"},
         {"Duct         Round, 200 mm", "Method       Equal-area annuli",
          "Lines        2 diameters at 90\u00b0, 10 points each, 20 in all"},
         20,
         {"   1      1     0.125      25.0      0.98 *",
          "   1      3     0.146      29.3      1.15", "* moved out to 25 mm from the wall."}},
        {"rectangular equal-area with short straight runs and notes",
         {"--rect", "600x400mm", "--method", "equal-area", "--upstream", "720mm", "--downstream",
          "144mm", "--site", "Hall B", "--duct", "AHU-2 supply", "--technician", "R. Ames"},
         {"Duct         Rectangular, 600 \u00d7 400 mm", "Method       Equal-area grid",
          "Lines        4 ports along the width, 3 points each, 12 in all",
          "Port offset  0.0 mm (0.00 in)", "Site         Hall B", "System       AHU-2 supply",
          "Technician   R. Ames", ""},
         12,
         {"Warning: The straight run before the plane is 1.5 diameters, less than 2.0: the "
          "result is doubtful.",
          "Warning: The straight run after the plane is 0.3 diameters, less than 0.5: the result "
          "is doubtful."}},
    };
    // Each case is a separate run of the program, so one failing case still lets the others be
    // checked.
    for (const PlanCase& c : cases) {
        const CliRun run = traverse(QStringList{"plan"} + c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.err.toStdString();
        // Standard error must be empty even in the last case, so its "Warning:" lines are expected
        // on standard output with the rest of the plan.
        EXPECT_TRUE(run.err.isEmpty()) << c.what << ": " << run.err.toStdString();
        // Splitting on '\n' keeps empty pieces, so a blank line compares equal to the "" at the
        // end of a heading.
        const QStringList lines = run.out.split('\n');
        EXPECT_EQ(lines.mid(0, c.heading.size()), c.heading) << c.what << ":\n"
                                                             << run.out.toStdString();
        EXPECT_EQ(pointRows(run.out), c.points) << c.what;
        // Each expected line must match one output line whole, not just appear inside one.
        for (const QString& line : c.lines) {
            EXPECT_TRUE(lines.contains(line))
                << c.what << ": no line '" << line.toStdString() << "' in\n"
                << run.out.toStdString();
        }
        // A point row marked with a trailing " *" and the "* moved out" footnote must come
        // together: a star without the note, or the note without a star, fails.
        EXPECT_EQ(run.out.contains(" *\n"), run.out.contains("* moved out")) << c.what;
    }
}

// One run of "traverse plan --json", with the shape, method and counts that pick the table of
// fractions to compare against.
struct JsonCase {
    const char* what;
    QStringList arguments;
    DuctShape shape;
    TraverseMethod method;
    int pointsPerLine;
    int lines;
    // The port offset in millimetres, added to every depth; "--offset 1in" gives 25.4.
    double offsetMm;
    double depthSpanMm; // the dimension the probe crosses
};

// Every point of every line at the method's tabled fraction, in order, with its depth.
TEST(CliTraversePlan, ItsJsonHoldsTheMethodsFractionsAndTheirDepths) {
    // Only the two log methods appear here, so every point stays at its tabled fraction; the
    // equal-area case that moves points off the wall is checked in the text test.
    const JsonCase cases[] = {
        {"round log-linear, the defaults",
         {"--round", "400mm"},
         DuctShape::Round,
         TraverseMethod::LogLinear,
         6,
         2,
         0.0,
         400.0},
        {"round log-Tchebycheff of 8 on 3 diameters",
         {"--round", "16in", "--method", "log-tchebycheff", "--points", "8", "--lines", "3",
          "--offset", "1in"},
         DuctShape::Round,
         TraverseMethod::LogTchebycheff,
         8,
         3,
         25.4,
         406.4},
        {"rectangular log-Tchebycheff of 6 through 5 ports",
         {"--rect", "600x400mm", "--points", "6", "--lines", "5", "--offset", "25mm"},
         DuctShape::Rectangular,
         TraverseMethod::LogTchebycheff,
         6,
         5,
         25.0,
         400.0},
    };
    for (const JsonCase& c : cases) {
        // "--json" is placed before the duct option, so the options are accepted in either order.
        const CliRun run = traverse(QStringList{"plan", "--json"} + c.arguments);
        ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.err.toStdString();
        // The document must end with its closing brace and then a newline.
        EXPECT_TRUE(run.out.endsWith("}\n")) << c.what;
        const QJsonObject plan = jsonOf(run);
        // The expected fractions come from the same core table the program uses. The ASSERT ends
        // the test if that table has no entry for the count.
        const auto table = tabledFractions(c.shape, c.method, c.pointsPerLine);
        ASSERT_TRUE(table) << c.what;
        EXPECT_EQ(plan["lines"].toInt(), c.lines) << c.what;
        EXPECT_EQ(plan["points_per_line"].toInt(), c.pointsPerLine) << c.what;
        const QJsonArray points = plan["points"].toArray();
        // There are lines × points per line entries, such as 3 × 8 = 24 for the second case.
        ASSERT_EQ(points.size(), c.lines * c.pointsPerLine) << c.what;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const QJsonObject point = points[i].toObject();
            const auto onLine = static_cast<std::size_t>(i % c.pointsPerLine);
            const double fraction = (*table)[onLine];
            EXPECT_EQ(point["line"].toInt(), i / c.pointsPerLine + 1) << c.what << " " << i;
            EXPECT_EQ(point["index"].toInt(), static_cast<int>(onLine) + 1) << c.what << " " << i;
            // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the JSON must carry
            // the table's fraction unrounded.
            EXPECT_DOUBLE_EQ(point["fraction"].toDouble(), fraction) << c.what << " " << i;
            // Depth is the offset plus the fraction of the span the probe crosses. In the first
            // case, 0.032 × 400 mm + 0 gives 12.8 mm, the figure the text table prints.
            const double depthMm = c.offsetMm + fraction * c.depthSpanMm;
            // The tolerances of 0.005 mm and 0.0005 in still pass depths rounded to hundredths of
            // a millimetre and thousandths of an inch.
            EXPECT_NEAR(point["depth_mm"].toDouble(), depthMm, 0.005) << c.what << " " << i;
            EXPECT_NEAR(point["depth_in"].toDouble(), depthMm / 25.4, 0.0005) << c.what << " " << i;
            EXPECT_FALSE(point["moved_from_wall"].toBool()) << c.what << " " << i;
        }
        // Only a rectangular duct has port positions. They come from the same method's table,
        // taken at the count of lines, so 5 ports use the 5-point table.
        if (c.shape == DuctShape::Rectangular) {
            const QJsonArray ports = plan["port_fractions"].toArray();
            const auto across = tabledFractions(c.shape, c.method, c.lines);
            ASSERT_TRUE(across);
            ASSERT_EQ(ports.size(), c.lines) << c.what;
            for (qsizetype i = 0; i < ports.size(); ++i) {
                EXPECT_DOUBLE_EQ(ports[i].toDouble(), (*across)[static_cast<std::size_t>(i)]);
            }
        }
    }
}

// One refused command line: its arguments, the status it must end with, and the exact first line
// of standard error.
struct ErrorCase {
    const char* what;
    QStringList arguments; // after "traverse"
    // The cases use 2 for command-line errors and 1 for files that cannot be read or written.
    int exitCode;
    // An empty message checks only the status and the "quelm-cli traverse ...: " prefix.
    QString message; // the first line on standard error
};

// Sets up files to refuse first: a file that is not JSON, a name with no file behind it, a real
// plan with no readings, and a path inside a folder that does not exist.
TEST(CliTraverse, BadDimensionsMethodsCountsAndFilesAreRefusedWithTheirStatus) {
    const test::TempDir dir;
    const QString notJson = q(dir.path() / "garbage.traverse.json");
    std::ofstream(dir.path() / "garbage.traverse.json") << "not a traverse\n";
    const QString missing = q(dir.path() / "missing.traverse.json");
    const QString planned = q(dir.path() / "planned.traverse.json");
    // The plan is written by the program itself, so the "no point has been taken yet" case reads a
    // real file. The ASSERT stops the test if the plan cannot be written.
    ASSERT_EQ(traverse({"plan", "--round", "400mm", "-o", planned}).exitCode, 0);
    const QString intoNoFolder = q(dir.path() / "no-such-folder" / "x.traverse.json");
    const QString plan = "quelm-cli traverse plan: ";
    const ErrorCase cases[] = {
        {"no subcommand", {}, 2, "quelm-cli traverse: Missing argument SUBCOMMAND."},
        {"an unknown subcommand",
         {"frob"},
         2,
         "quelm-cli traverse: Unknown subcommand 'frob' (use plan or compute)."},
        {"an option before the subcommand",
         {"--", "plan"},
         2,
         "quelm-cli traverse: Give the subcommand right after 'traverse', before any option."},
        {"no duct", {"plan"}, 2, plan + "Give one of --round or --rect."},
        {"two ducts",
         {"plan", "--round", "400mm", "--rect", "600x400mm"},
         2,
         plan + "Give one of --round or --rect."},
        {"a diameter without its unit",
         {"plan", "--round", "400"},
         2,
         plan + "--round takes the inside diameter with its unit, mm or in, such as 400mm or "
                "16in, above 0 and up to 100000mm."},
        {"a rectangle without its unit",
         {"plan", "--rect", "600x400"},
         2,
         plan + "--rect takes the inside width and height with their unit, mm or in, such as "
                "600x400mm or 24x16in, each above 0 and up to 100000mm."},
        {"an unknown method",
         {"plan", "--round", "400mm", "--method", "chebyshev"},
         2,
         plan + "Unknown method 'chebyshev' (use log-linear, log-tchebycheff or equal-area)."},
        {"log-linear in a rectangular duct",
         {"plan", "--rect", "600x400mm", "--method", "log-linear"},
         2,
         plan + "The log-linear method is for round ducts; a rectangular duct takes "
                "log-Tchebycheff or equal-area."},
        {"a count log-linear does not have",
         {"plan", "--round", "400mm", "--points", "7"},
         2,
         plan + "The log-linear method has 6, 8 or 10 points per diameter, not 7."},
        {"a count rectangular log-Tchebycheff does not have",
         {"plan", "--rect", "600x400mm", "--points", "4"},
         2,
         plan + "The log-Tchebycheff method has 5, 6 or 7 points per side, not 4."},
        {"an odd count of round equal-area",
         {"plan", "--round", "400mm", "--method", "equal-area", "--points", "5"},
         2,
         plan + "The equal-area method takes an even number of points per diameter, from 4 to "
                "24."},
        {"four diameters",
         {"plan", "--round", "400mm", "--lines", "4"},
         2,
         plan + "A round duct is traversed along 2 diameters at 90 degrees or 3 at 60, not 4."},
        {"a count that is no number",
         {"plan", "--round", "400mm", "--points", "six"},
         2,
         plan + "--points needs a whole number from 1 to 99."},
        {"an offset without its unit",
         {"plan", "--round", "400mm", "--offset", "25"},
         2,
         plan + "--offset takes a length with its unit, mm or in, such as 25mm or 1in, from 0 to "
                "100000mm."},
        {"an accuracy without a percent sign",
         {"plan", "--round", "400mm", "--accuracy", "3+0.1"},
         2,
         plan + "--accuracy takes the meter's accuracy as PERCENT%+OFFSET, the offset in m/s, "
                "such as 3%+0.1 (or 3% without an offset)."},
        {"a method uncertainty of 100 %",
         {"plan", "--round", "400mm", "--method-uncertainty", "100%"},
         2,
         plan + "The method uncertainty must be from 0 % to less than 100 %."},
        {"a dwell of 0 s",
         {"plan", "--round", "400mm", "--dwell", "0"},
         2,
         plan + "--dwell needs a whole number from 1 to 600."},
        {"a plan into a folder that is not there",
         {"plan", "--round", "400mm", "-o", intoNoFolder},
         1,
         ""},
        {"compute without a file",
         {"compute"},
         2,
         "quelm-cli traverse compute: Missing argument FILE."},
        {"compute of a file that is not there", {"compute", missing}, 1, ""},
        {"compute of a file that is no traverse file", {"compute", notJson}, 1, ""},
        {"compute of a plan without readings",
         {"compute", planned},
         1,
         "quelm-cli traverse compute: " + planned + ": No point has been taken yet."},
    };
    // Every case must leave standard output empty, and its first error line must name the command
    // it was reported under.
    for (const ErrorCase& c : cases) {
        const CliRun run = traverse(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.what << ": " << run.out.toStdString();
        const QString first = run.err.section('\n', 0, 0);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(first.toStdString(), c.message.toStdString()) << c.what;
        }
        // Errors found before a subcommand is known are reported under "traverse", and the rest
        // under "traverse plan" or "traverse compute". For example, {"frob"} gives "quelm-cli
        // traverse: ...".
        const QString command =
            c.arguments.isEmpty() || c.arguments[0] == "frob" || c.arguments[0] == "--"
                ? "traverse"
                : "traverse " + c.arguments[0];
        EXPECT_TRUE(first.startsWith("quelm-cli " + command + ": "))
            << c.what << ": " << run.err.toStdString();
        // A command-line error (status 2) must end with exactly one more line, pointing at the
        // help of the same command; the file errors (status 1) are not checked for it.
        if (c.exitCode == 2) {
            EXPECT_EQ(run.err.section('\n', 1).toStdString(),
                      QString("Try 'quelm-cli %1 --help'.\n").arg(command).toStdString())
                << c.what;
        }
    }
    // The failed "-o" into a missing folder must not have created that folder.
    EXPECT_FALSE(fs::exists(dir.path() / "no-such-folder"));
}

// The file a plan writes is the job the plan started: the plan, the figures, the notes and
// every point pending.
TEST(CliTraversePlan, WritesANewTraverseFileOfThePlanAndItsFigures) {
    const test::TempDir dir;
    // A file with other contents already sits at the output path, so a successful load afterwards
    // shows that the plan replaced it whole.
    const fs::path file = dir.path() / "ahu2.traverse.json";
    std::ofstream(file) << "an older file, replaced whole\n";
    // "--json" and "-o" together: the file is written and the JSON still goes to standard output,
    // as the next check shows.
    const CliRun run = traverse({"plan",       "--rect",     "600x400mm",    "--method",
                                 "equal-area", "--offset",   "25mm",         "--tolerance",
                                 "2mm",        "--accuracy", "2%+0.05",      "--method-uncertainty",
                                 "4%",         "--dwell",    "15",           "--site",
                                 "Hall B",     "--duct",     "AHU-2 supply", "--technician",
                                 "R. Ames",    "--json",     "-o",           q(file)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A 600 × 400 mm equal-area plan has 4 ports × 3 points = 12 points, as in the text-table case
    // above.
    EXPECT_EQ(jsonOf(run)["points"].toArray().size(), 12);

    const Result<TraverseJob> loaded = loadTraverseFile(file);
    ASSERT_TRUE(loaded.ok()) << loaded.reason();
    const TraverseJob& job = loaded.value();
    EXPECT_EQ(job.plan.request.duct.shape, DuctShape::Rectangular);
    EXPECT_DOUBLE_EQ(job.plan.request.duct.widthMm, 600.0);
    EXPECT_DOUBLE_EQ(job.plan.request.duct.heightMm, 400.0);
    EXPECT_DOUBLE_EQ(job.plan.request.duct.portOffsetMm, 25.0);
    EXPECT_EQ(job.plan.request.method, TraverseMethod::EqualArea);
    EXPECT_EQ(job.plan.points.size(), 12u);
    EXPECT_DOUBLE_EQ(job.uncertainty.dimensionToleranceMm, 2.0);
    // "2%+0.05" is kept in percent, giving 2.0, and its offset in m/s.
    EXPECT_DOUBLE_EQ(job.uncertainty.instrument.percentOfReading, 2.0);
    EXPECT_DOUBLE_EQ(job.uncertainty.instrument.offsetMps, 0.05);
    // "4%" is stored as a fraction, 0.04, unlike the instrument's percentOfReading.
    EXPECT_DOUBLE_EQ(job.uncertainty.methodRelative, 0.04);
    EXPECT_EQ(job.dwellSeconds, 15);
    EXPECT_EQ(job.notes.site, "Hall B");
    EXPECT_EQ(job.notes.system, "AHU-2 supply");
    EXPECT_EQ(job.notes.technician, "R. Ames");
    // No point of a fresh plan has been taken, so all 12 are pending.
    EXPECT_EQ(countPoints(job).pending, 12);
}

// A round 400 mm traverse, 5 diameters downstream of a bend, worked in part: ten points
// taken and one of them retaken (pending again), one entered by hand, one skipped.
TraverseJob workedTraverse() {
    PlanRequest request;
    request.duct.shape = DuctShape::Round;
    request.duct.diameterMm = 400;
    // 2000 mm of straight run on a 400 mm duct is 5.0 diameters, which gives the single warning
    // the compute test expects.
    request.duct.upstreamMm = 2000;
    request.method = TraverseMethod::LogLinear;
    UncertaintyInputs uncertainty;
    uncertainty.dimensionToleranceMm = 2;
    Result<TraverseJob> started =
        startTraverseJob(request, uncertainty, TraverseNotes{"Hall B", "AHU-2", "R. Ames", ""});
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(started.ok()) << started.reason();
    TraverseJob job = std::move(started.value());
    // Point i has readings v − 0.1, v and v + 0.1 and v, which average v = 4.0 + 0.2·i. That runs
    // from 4.0 to 5.8 m/s, and the temperatures average 21.5 °C.
    for (std::size_t i = 0; i < 10; ++i) {
        const double v = 4.0 + 0.2 * static_cast<double>(i);
        acceptPoint(job, i, {{0, v - 0.1, 21.0}, {1, v, 21.5}, {2, v + 0.1, 22.0}, {3, v, 21.5}});
    }
    enterPointByHand(job, 10, 5.5);
    skipPoint(job, 11, "a damper in the way");
    // Retaking point 9 after it was accepted makes it pending again, so its 5.8 m/s drops out of
    // the results.
    retakePoint(job, 9);
    return job;
}

// The expected figures come from running the core's computeJob in this process on the same job the
// program reads from the saved file.
TEST(CliTraverseCompute, PrintsTheCoreResultsOfTheTakenAndManualPoints) {
    const test::TempDir dir;
    const fs::path file = dir.path() / "worked.traverse.json";
    const TraverseJob job = workedTraverse();
    ASSERT_TRUE(saveTraverseFile(file, job).ok());
    const Result<TraverseResult> expected = computeJob(job);
    ASSERT_TRUE(expected.ok()) << expected.reason();
    const TraverseResult& r = expected.value();

    const CliRun json = traverse({"compute", q(file), "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject results = jsonOf(json);
    // The 9 taken points and the hand-entered one are counted; the skipped and pending points are
    // not.
    EXPECT_EQ(results["points_counted"].toInt(), 10) << "nine taken and one by hand";
    EXPECT_EQ(results["warnings"].toArray().size(), 1);
    const QJsonObject states = results["states"].toObject();
    EXPECT_EQ(states["taken"].toInt(), 9);
    EXPECT_EQ(states["manual"].toInt(), 1);
    EXPECT_EQ(states["skipped"].toInt(), 1);
    EXPECT_EQ(states["pending"].toInt(), 1);
    const std::pair<const char*, double> numbers[] = {
        {"mean_velocity_mps", r.meanVelocityMps},
        {"area_m2", r.areaM2},
        {"flow_m3s", r.flowM3s},
        {"flow_m3h", r.flowM3h},
        {"flow_ls", r.flowLs},
        {"flow_cfm", r.flowCfm},
        {"flow_cmm", r.flowCmm},
        {"mean_temperature_c", *r.meanTemperatureC},
        {"combined_uncertainty_percent", 100.0 * r.combinedRelative},
        {"expanded_uncertainty_percent", 100.0 * r.expandedRelative},
    };
    for (const auto& [key, value] : numbers) {
        // The relative tolerance of 1e-9 means the JSON keeps the core's values to nearly full
        // precision. A value of exactly 0 would have to match exactly.
        EXPECT_NEAR(results[key].toDouble(), value, 1e-9 * std::abs(value)) << key;
    }
    const QJsonArray budget = results["budget"].toArray();
    // The budget must have the same parts, in the same order, as the core's. The core's relative
    // and share values are fractions and the JSON's are percentages.
    ASSERT_EQ(budget.size(), static_cast<qsizetype>(r.budget.size()));
    for (qsizetype i = 0; i < budget.size(); ++i) {
        const BudgetPart& part = r.budget[static_cast<std::size_t>(i)];
        const QJsonObject each = budget[i].toObject();
        EXPECT_EQ(each["name"].toString().toStdString(), part.name);
        EXPECT_NEAR(each["relative_percent"].toDouble(), 100.0 * part.relative, 1e-9);
        EXPECT_NEAR(each["share_percent"].toDouble(), 100.0 * part.share, 1e-9);
    }

    // (4.0 + 4.2 + ... + 5.6 + 5.5) / 10 = 4.87 m/s over 0.125664 m²: 0.611982 m³/s.
    const CliRun text = traverse({"compute", q(file)});
    // The sum is 4.0 + 4.2 + … + 5.6 = 43.2, plus 5.5 gives 48.7, so the mean is 4.87 m/s. Times
    // 0.125664 m² this gives 0.611982 m³/s. That is 2203 m³/h at ×3600, 612.0 L/s, 36.72 CMM at
    // ×60, and about 1297 CFM.
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QStringList lines = text.out.split('\n');
    for (const char* line : {
             "Duct                  Round, 400 mm",
             "Site                  Hall B",
             "Points                taken 9, manual 1, skipped 1, pending 1",
             "Mean velocity         4.87 m/s",
             "Area                  0.1257 m\u00b2",
             "Flow                  2203 m\u00b3/h",
             "                      612.0 L/s",
             "                      0.612 m\u00b3/s",
             "                      1297 CFM",
             "                      36.72 CMM",
             "Mean temperature      21.5 \u00b0C",
             "Points counted        10",
             "Uncertainty budget",
             "Assumptions",
             "  Dimension tolerance  \u00b12 mm",
             "Warning: The straight run before the plane is 5.0 diameters; at least 7.5 are "
             "preferred.",
         }) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << "no line '" << line << "' in\n"
                                                             << text.out.toStdString();
    }
    // Each budget part is printed on its own line, indented two spaces and followed by a space.
    for (const BudgetPart& part : r.budget) {
        EXPECT_TRUE(text.out.contains(QString::fromStdString("\n  " + part.name + " ")))
            << part.name;
    }
    // The expanded-uncertainty line is compared against the same printf-style formatter applied to
    // the core's value, so it must show two decimals and a percent sign.
    EXPECT_TRUE(text.out.contains(
        QString::fromStdString("\n  expanded U = 2 u_c  " +
                               fmt::printfValue("%.2f %%", 100.0 * r.expandedRelative) + "\n")));
}

} // namespace
} // namespace quelm
