// quelm-cli traverse plan: the points of a duct traverse, printed as a table or JSON, and
// written into a new traverse file with no readings yet.

#include "cli/checked_output.h"
#include "cli/command_line.h"
#include "cli/option_values.h"
#include "cli/reading_json.h"
#include "cli/traverse_commands.h"
#include "cli/traverse_output.h"
#include "cli/traverse_values.h"

#include "core/common/file_error_text.h"
#include "core/common/program_message.h"
#include "core/common/value_format.h"
#include "core/storage/atomic_file.h"
#include "core/traverse/traverse_file.h"
#include "core/traverse/traverse_file_words.h"
#include "core/traverse/traverse_job.h"
#include "qt/common/filesystem_path_qt.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <tuple>

namespace quelm::cli {

namespace {

// Each error message starts with this name, and the checked output is named by it, so messages
// read as coming from "traverse plan".
constexpr const char* kCommand = "traverse plan";
// The most points per line, or lines, the options take; each method says its own counts.
constexpr int kMostTypedCount = 99;
// JSON depths: hundredths of a millimetre, thousandths of an inch.
// Decimals the JSON keeps: hundredths of a mm, thousandths of an inch, a fraction to six
// places, as the traverse file writes them.
constexpr double kJsonMmScale = 100.0;
// With this scale a depth of 0.48604 in is written as 0.486.
constexpr double kJsonInchScale = 1000.0;
// With this scale a fraction such as 0.0320613 is written as 0.032061.
constexpr double kJsonFractionScale = 1e6;

// Holds what a plan run needs: the job built from the options, whether to print JSON, and the
// traverse file to create when --out was given. It is moved whole into the run lambda.
struct PlanWork {
    TraverseJob job;
    bool json = false;
    std::optional<std::filesystem::path> out;
};

// Formats one number with a printf pattern, such as "%10.1f" for a right-aligned depth column.
std::string number(const char* format, double value) {
    return fmt::printfValue(format, value);
}

// Divided by a power of ten, the number is the double nearest its decimal text, so JSON
// writes it without a tail of noise.
double roundedTo(double value, double scale) {
    // Worked example: 12.3456 at scale 100 gives round(1234.56) = 1235, then 12.35.
    return std::round(value * scale) / scale;
}

// Where each port of a rectangular duct lies along its width.
std::string portTable(const TraversePlan& plan) {
    // Each port sits at its line's fraction of the width, so a fraction of 0.125 on a 600 mm width
    // is 75.0 mm along.
    const double width = plan.request.duct.widthMm;
    std::string text = "Port  Along mm  Along in\n";
    for (std::size_t i = 0; i < plan.lineFractions.size(); ++i) {
        const double along = plan.lineFractions[i] * width;
        // Port numbers count from 1, while the fractions are indexed from 0. The widths 4, 10 and
        // 10 match the header's "Port", "  Along mm" and "  Along in", so each number ends under
        // its heading.
        text += fmt::printfInt("%4d", static_cast<int>(i + 1)) + number("%10.1f", along) +
                number("%10.2f", along / kMillimetresPerInch) + "\n";
    }
    return text;
}

// Builds the table text in this order: the traverse rows, then the port table for a rectangular
// duct, then one row per point in plan order. A footnote follows when any point was moved out from
// the wall, and the plan's warnings come last.
std::string planText(const TraverseJob& job) {
    const TraversePlan& plan = job.plan;
    std::string text = rowLines(traverseRows(job));
    if (plan.request.duct.shape == DuctShape::Rectangular) {
        text += "\n" + portTable(plan);
    }
    text += "\nLine  Point  Fraction  Depth mm  Depth in\n";
    bool anyMoved = false;
    for (const TraversePoint& point : plan.points) {
        // The widths 4, 7, 10, 10 and 10 match "Line", "  Point", "  Fraction", "  Depth mm" and "
        // Depth in", so each value ends under its heading. A moved point gets a trailing star.
        text += fmt::printfInt("%4d", point.line) + fmt::printfInt("%7d", point.index) +
                number("%10.3f", point.fraction) + number("%10.1f", point.depthMm) +
                number("%10.2f", point.depthIn()) + (point.movedFromWall ? " *" : "") + "\n";
        // The footnote is printed once after the table, however many points carry the star.
        anyMoved = anyMoved || point.movedFromWall;
    }
    if (anyMoved) {
        text += "* moved out to " + number("%.0f", kClosestToWallMm) + " mm from the wall.\n";
    }
    for (const std::string& warning : plan.warnings) {
        text += "Warning: " + warning + "\n";
    }
    return text;
}

// Collects the plan into one JSON object. The common keys come first. A round duct then adds
// diameter_mm, and a rectangular one adds width_mm, height_mm and port_fractions. warnings is
// inserted every time, even when it is empty.
QJsonObject planJson(const TraverseJob& job) {
    const TraversePlan& plan = job.plan;
    const Duct& duct = plan.request.duct;
    const bool round = duct.shape == DuctShape::Round;
    QJsonArray points;
    for (const TraversePoint& point : plan.points) {
        // The fraction and the depths are rounded to the decimals the traverse file writes, so the
        // JSON carries no binary noise. moved_from_wall matches the star in the table.
        points.append(QJsonObject{
            {"line", point.line},
            {"index", point.index},
            {"fraction", roundedTo(point.fraction, kJsonFractionScale)},
            {"depth_mm", roundedTo(point.depthMm, kJsonMmScale)},
            {"depth_in", roundedTo(point.depthIn(), kJsonInchScale)},
            {"moved_from_wall", point.movedFromWall},
        });
    }
    QJsonObject object{
        {"shape", wordOf(kDuctShapeWords, duct.shape)},
        {"method", traverseMethodName(plan.request.method)},
        {"method_label", QString::fromStdString(methodLabel(duct.shape, plan.request.method))},
        {"lines", plan.lines},
        {"points_per_line", plan.pointsPerLine},
        {"port_offset_mm", duct.portOffsetMm},
        {"area_m2", ductAreaM2(duct)},
        {"points", points},
    };
    if (round) {
        object.insert("diameter_mm", duct.diameterMm);
    } else {
        object.insert("width_mm", duct.widthMm);
        object.insert("height_mm", duct.heightMm);
        QJsonArray ports;
        for (double fraction : plan.lineFractions) {
            ports.append(fraction);
        }
        object.insert("port_fractions", ports);
    }
    QJsonArray warnings;
    for (const std::string& warning : plan.warnings) {
        warnings.append(QString::fromStdString(warning));
    }
    object.insert("warnings", warnings);
    return object;
}

// With --out, the traverse file is created first and the plan is printed only if that succeeded.
// So a failure leaves standard output empty, and a plan on standard output means the file was
// written.
int runPlan(const PlanWork& work) {
    if (work.out) {
        // A traverse file may hold a technician's readings: a new plan never replaces one.
        const std::string document = encodeTraverseFile(work.job);
        const FileReplacement file{*work.out, document};
        // The single file is passed as a one-element span. A name that is already taken comes back
        // as a successful result holding NewFiles::Taken, checked below, rather than as a failure.
        const Result<NewFiles> saved = writeNewFilesTogether(std::span(&file, 1));
        if (!saved) {
            printMessage(kProgramName, kCommand, saved.reason());
            return kExitFailure;
        }
        // The existing file is left as it was, and the command exits with failure, asking for a
        // new name.
        if (saved.value() == NewFiles::Taken) {
            printMessage(kProgramName, kCommand,
                         pathText(*work.out) +
                             " already exists; a new plan is written only under a new name.");
            return kExitFailure;
        }
    }
    const QByteArray bytes =
        work.json ? jsonLine(planJson(work.job)) : QByteArray::fromStdString(planText(work.job));
    CheckedOutput output(kCommand);
    // The chain stops at the first step that fails, and finish runs only after a successful write.
    const bool written = output.openStandardOutput() && output.write(bytes) && output.finish();
    return written ? kExitOk : kExitFailure;
}

// Owns every option of the plan command. The constructor registers them all on the command line,
// which must happen before parse. read then turns the parsed values into a PlanWork, or returns
// the first failure it meets.
class PlanOptions {
public:
    explicit PlanOptions(CommandLine& line) {
        for (const QCommandLineOption* option :
             {&round_, &rect_, &method_, &points_, &lines_, &offset_, &upstream_, &downstream_,
              &tolerance_, &accuracy_, &methodUncertainty_, &dwell_, &site_, &duct_, &technician_,
              &json_, &out_}) {
            line.addOption(*option);
        }
    }

    Result<PlanWork> read(const CommandLine& line) const {
        // Exactly one shape must be given: when both are set or neither is, the two sides compare
        // equal and the call fails.
        if (line.isSet(round_) == line.isSet(rect_)) {
            return Status::failure("Give one of --round or --rect.");
        }
        // planRequest supplies the shape, size, method, counts, straight runs and port offset. Its
        // failure is passed on unchanged.
        Result<PlanRequest> request = planRequest(line);
        if (!request) {
            return request.failure();
        }
        // Any uncertainty option not given leaves its field of UncertaintyInputs at the struct's
        // default.
        UncertaintyInputs uncertainty;
        if (line.isSet(tolerance_)) {
            const Result<double> tolerance = lengthMm("--tolerance", line.value(tolerance_));
            if (!tolerance) {
                return tolerance.failure();
            }
            uncertainty.dimensionToleranceMm = tolerance.value();
        }
        if (line.isSet(accuracy_)) {
            const Result<InstrumentAccuracy> accuracy =
                instrumentAccuracy("--accuracy", line.value(accuracy_));
            if (!accuracy) {
                return accuracy.failure();
            }
            uncertainty.instrument = accuracy.value();
        }
        if (line.isSet(methodUncertainty_)) {
            const Result<double> share =
                percentageShare("--method-uncertainty", line.value(methodUncertainty_));
            if (!share) {
                return share.failure();
            }
            uncertainty.methodRelative = share.value();
        }
        // Without --dwell the default is used. When given, it must be a whole number from the
        // shortest to the longest dwell.
        int dwell = kDefaultDwellSeconds;
        if (line.isSet(dwell_)) {
            const Result<int> seconds = wholeNumber("--dwell", line.value(dwell_),
                                                    kShortestDwellSeconds, kLongestDwellSeconds);
            if (!seconds) {
                return seconds.failure();
            }
            dwell = seconds.value();
        }
        // The free-text notes come straight from their options. The text note stays empty for a
        // new plan, and traverseRows leaves out any empty note.
        const TraverseNotes notes{.site = line.value(site_).toStdString(),
                                  .system = line.value(duct_).toStdString(),
                                  .technician = line.value(technician_).toStdString(),
                                  .text = {}};
        // Every failure returned from read, including this one from the job builder, becomes a
        // usage error in parseTraversePlan.
        Result<TraverseJob> job = startTraverseJob(request.value(), uncertainty, notes, dwell);
        if (!job) {
            return job.failure();
        }
        // The job is moved out of the Result, which is not used again.
        PlanWork work{.job = std::move(job.value()), .json = line.isSet(json_), .out = {}};
        if (line.isSet(out_)) {
            work.out = toFilesystemPath(line.value(out_));
        }
        return work;
    }

private:
    // Reads the shape and size first, because they set the default method, and --method then
    // overrides it. Counts, straight runs and the offset are read only when given, so unset ones
    // keep PlanRequest's defaults.
    Result<PlanRequest> planRequest(const CommandLine& line) const {
        PlanRequest request;
        if (line.isSet(round_)) {
            const Result<double> diameter = diameterMm("--round", line.value(round_));
            if (!diameter) {
                return diameter.failure();
            }
            request.duct.shape = DuctShape::Round;
            request.duct.diameterMm = diameter.value();
            // The defaults follow the --method help: log-linear for a round duct here, and
            // log-tchebycheff for a rectangular one below.
            request.method = TraverseMethod::LogLinear;
        } else {
            const Result<DuctSize> size = rectangleMm("--rect", line.value(rect_));
            if (!size) {
                return size.failure();
            }
            request.duct.shape = DuctShape::Rectangular;
            request.duct.widthMm = size->widthMm;
            request.duct.heightMm = size->heightMm;
            request.method = TraverseMethod::LogTchebycheff;
        }
        if (line.isSet(method_)) {
            const Result<TraverseMethod> method = traverseMethodNamed(line.value(method_));
            if (!method) {
                return method.failure();
            }
            request.method = method.value();
        }
        // Each tuple pairs an option, its name for messages and the request field it fills. One
        // loop reads both counts with the same bounds of 1 to kMostTypedCount. Whether a count
        // suits the method is not checked in this method.
        for (const auto& [option, typed, count] :
             {std::tuple{&points_, "--points", &request.points},
              std::tuple{&lines_, "--lines", &request.lines}}) {
            if (line.isSet(*option)) {
                const Result<int> read =
                    wholeNumber(typed, line.value(*option), 1, kMostTypedCount);
                if (!read) {
                    return read.failure();
                }
                *count = read.value();
            }
        }
        // Both straight runs are lengths that may be zero, and each fills its duct field only when
        // its option is given.
        for (const auto& [option, typed, length] :
             {std::tuple{&upstream_, "--upstream", &request.duct.upstreamMm},
              std::tuple{&downstream_, "--downstream", &request.duct.downstreamMm}}) {
            if (line.isSet(*option)) {
                const Result<double> read = lengthMm(typed, line.value(*option));
                if (!read) {
                    return read.failure();
                }
                *length = read.value();
            }
        }
        // The offset is a length from 0 up, read by the same parser as the runs and the tolerance.
        if (line.isSet(offset_)) {
            const Result<double> offset = lengthMm("--offset", line.value(offset_));
            if (!offset) {
                return offset.failure();
            }
            request.duct.portOffsetMm = offset.value();
        }
        return request;
    }

    // round_ and rect_ each take a value with its unit, which read passes to diameterMm or
    // rectangleMm.
    QCommandLineOption round_{
        "round", "A round duct of inside diameter D, with its unit: 400mm, 16in.", "D"};
    QCommandLineOption rect_{
        "rect",
        "A rectangular duct of inside width W and height H, with one unit: 600x400mm, 24x16in. "
        "The ports lie along the width; the probe goes in across the height.",
        "WxH"};
    QCommandLineOption method_{
        "method",
        "log-linear (round ducts only: ISO 3966's first set, what ASHRAE 111 and many meters' "
        "manuals call log-Tchebycheff), log-tchebycheff (ISO 3966's second set for a round "
        "duct, ASHRAE 111's for a rectangular one) or equal-area (centroids of equal annuli or "
        "cells). Default: log-linear for a round duct, log-tchebycheff for a rectangular one.",
        "METHOD"};
    QCommandLineOption points_{
        "points",
        "Points per diameter of a round duct, per side of a rectangular one (and ports along "
        "the width unless --lines is given): log-linear 6, 8 or 10; round log-tchebycheff 6 or "
        "8; rectangular log-tchebycheff 5, 6 or 7; round equal-area an even number from 4 to "
        "24; rectangular equal-area 2 to 50. Default: the method's choice for the duct.",
        "N"};
    QCommandLineOption lines_{
        "lines",
        "Diameters of a round duct, 2 (at 90 degrees, the default) or 3 (at 60); ports along "
        "the width of a rectangular one (default: the method's choice for the width).",
        "L"};
    QCommandLineOption offset_{
        "offset",
        "From the outside of a port to the inside wall, with its unit (default 0mm): every "
        "depth is measured from the port's outside.",
        "LENGTH"};
    QCommandLineOption upstream_{
        "upstream", "The straight run before the plane, with its unit; a short one is warned of.",
        "LENGTH"};
    QCommandLineOption downstream_{
        "downstream", "The straight run after the plane, with its unit; a short one is warned of.",
        "LENGTH"};
    QCommandLineOption tolerance_{
        "tolerance", "The tolerance of each inside dimension, with its unit (default 0mm).",
        "LENGTH"};
    QCommandLineOption accuracy_{
        "accuracy",
        "The meter's velocity accuracy as PERCENT%+OFFSET, the offset in m/s (default 3%+0.1).",
        "ACCURACY"};
    QCommandLineOption methodUncertainty_{
        "method-uncertainty",
        "The relative standard uncertainty of the method and the profile, from 0% to less than "
        "100% (default 5%).",
        "PERCENT"};
    // The help text takes the dwell limits and default from the same constants that read checks
    // against, so the help and the check state the same bounds.
    QCommandLineOption dwell_{"dwell",
                              QString("Seconds to read at each point, %1 to %2 (default %3).")
                                  .arg(kShortestDwellSeconds)
                                  .arg(kLongestDwellSeconds)
                                  .arg(kDefaultDwellSeconds),
                              "S"};
    QCommandLineOption site_{"site", "The site, for the traverse file's report.", "TEXT"};
    QCommandLineOption duct_{"duct", "The system or the duct, for the report.", "TEXT"};
    QCommandLineOption technician_{"technician", "Who takes the traverse, for the report.", "TEXT"};
    QCommandLineOption json_{"json", "Print the plan as one JSON object instead of a table."};
    // outputOption builds the --out option, and runPlan creates its file only under a name not yet
    // taken.
    QCommandLineOption out_ = outputOption(
        "Also write the plan, with these figures and notes and no readings yet, into this "
        "traverse file, replaced whole.",
        "FILE");
};

} // namespace

// The PlanOptions constructor registers the options before parse, and they are read only after it.
// An outcome from parse ends the command as it stands, while a failure from read ends it as a
// usage error.
ParsedCommand parseTraversePlan(const QStringList& arguments) {
    CommandLine line(
        kCommand,
        "Prints the points of a duct traverse: for each, its line (a diameter of a round duct, "
        "a port of a rectangular one), its place on the line, its fraction of the inside "
        "dimension from the near wall and its insertion depth from the port's outside in mm "
        "and inches, marked when the equal-area rule moved it out from the wall; then the "
        "plan's warnings (a short straight run). A rectangular duct's ports are listed first "
        "with where they lie along the width. Every point weighs the same in the mean "
        "velocity. With --json: {\"shape\", \"method\", \"lines\", \"points_per_line\", "
        "\"area_m2\", ..., \"points\": [{\"line\", \"index\", \"fraction\", \"depth_mm\", "
        "\"depth_in\", \"moved_from_wall\"}], \"warnings\": [...]}. A size, a method or a count "
        "the method does not have is a usage error; a traverse file that cannot be written "
        "exits with status 1.");
    const PlanOptions options(line);
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    Result<PlanWork> work = options.read(line);
    if (!work) {
        return ParsedCommand::ended(line.usageError(work.status()));
    }
    // The work is moved into the lambda, which later runs runPlan with the job it holds.
    return ParsedCommand::ready([work = std::move(work.value())] { return runPlan(work); });
}

} // namespace quelm::cli
