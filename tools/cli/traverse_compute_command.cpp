// quelm-cli traverse compute: the flow of the readings a traverse file holds, with its
// uncertainty budget.

#include "cli/checked_output.h"
#include "cli/command_line.h"
#include "cli/reading_json.h"
#include "cli/traverse_commands.h"
#include "cli/traverse_output.h"
#include "cli/traverse_values.h"

#include "core/common/program_message.h"
#include "core/traverse/traverse_file.h"
#include "core/traverse/traverse_file_words.h"
#include "core/traverse/traverse_job.h"
#include "qt/common/filesystem_path_qt.h"

#include <QJsonArray>
#include <QJsonObject>

#include <string>
#include <vector>

namespace quelm::cli {

namespace {

// Each message the command prints starts with this name, and the checked output is named by it
// too, so errors read as coming from "traverse compute".
constexpr const char* kCommand = "traverse compute";
constexpr double kPercent = 100.0;

// Puts the four point states on one row in a fixed order, for example "taken 12, manual 0, skipped
// 2, pending 2".
std::string statesText(const PointCounts& counts) {
    return "taken " + std::to_string(counts.taken) + ", manual " + std::to_string(counts.manual) +
           ", skipped " + std::to_string(counts.skipped) + ", pending " +
           std::to_string(counts.pending);
}

// Builds the text report in one pass. The traverse rows, the point states and the result rows
// share one label column. The budget and the assumptions are each laid out under their own
// heading, with their own column width and a two-space indent. The plan's warnings come last, one
// line each.
std::string resultText(const TraverseJob& job, const TraverseResult& result) {
    std::vector<TextRow> rows = traverseRows(job);
    rows.push_back({"Points", statesText(countPoints(job))});
    // rowLines turns a row with neither label nor value into an empty line, which separates the
    // traverse description from the results.
    rows.push_back({"", ""});
    const std::vector<TextRow> results = resultRows(result);
    rows.insert(rows.end(), results.begin(), results.end());
    std::string text = rowLines(rows) + "\nUncertainty budget\n" + rowLines(budgetRows(result), 2) +
                       "\nAssumptions\n" + rowLines(assumptionRows(job), 2);
    for (const std::string& warning : job.plan.warnings) {
        text += "Warning: " + warning + "\n";
    }
    return text;
}

// Collects the same figures as the text into one JSON object. The state counts are recounted from
// the job, while the velocity, area, flow and uncertainty figures come from the result.
QJsonObject resultJson(const TraverseJob& job, const TraverseResult& result) {
    const PointCounts counts = countPoints(job);
    QJsonArray budget;
    // Budget parts keep their order from the result. Each carries its relative standard
    // uncertainty and its share of u_c squared, both as percents.
    for (const BudgetPart& part : result.budget) {
        budget.append(QJsonObject{{"name", QString::fromStdString(part.name)},
                                  {"relative_percent", part.relative * kPercent},
                                  {"share_percent", part.share * kPercent}});
    }
    QJsonArray warnings;
    for (const std::string& warning : job.plan.warnings) {
        warnings.append(QString::fromStdString(warning));
    }
    // The mean temperature is written as JSON null when the result has none, so the key is present
    // either way.
    return QJsonObject{
        {"shape", wordOf(kDuctShapeWords, job.plan.request.duct.shape)},
        {"method", traverseMethodName(job.plan.request.method)},
        {"method_label",
         QString::fromStdString(methodLabel(job.plan.request.duct.shape, job.plan.request.method))},
        {"points_counted", result.points},
        {"states", QJsonObject{{"pending", counts.pending},
                               {"taken", counts.taken},
                               {"skipped", counts.skipped},
                               {"manual", counts.manual}}},
        {"mean_velocity_mps", result.meanVelocityMps},
        {"area_m2", result.areaM2},
        {"flow_m3s", result.flowM3s},
        {"flow_m3h", result.flowM3h},
        {"flow_ls", result.flowLs},
        {"flow_cfm", result.flowCfm},
        {"flow_cmm", result.flowCmm},
        {"mean_temperature_c",
         result.meanTemperatureC ? QJsonValue(*result.meanTemperatureC) : QJsonValue()},
        {"combined_uncertainty_percent", result.combinedRelative * kPercent},
        {"expanded_uncertainty_percent", result.expandedRelative * kPercent},
        {"coverage_factor", kCoverageFactor},
        {"budget", budget},
        {"warnings", warnings},
    };
}

// Loads the file, computes the flow, then formats and prints. If either of the first two steps
// fails, the command prints one message and returns failure, and nothing is written to standard
// output.
int runCompute(const QString& file, bool json) {
    const Result<TraverseJob> job = loadTraverseFile(toFilesystemPath(file));
    if (!job) {
        printMessage(kProgramName, kCommand, job.reason());
        return kExitFailure;
    }
    const Result<TraverseResult> result = computeJob(job.value());
    if (!result) {
        // The computation's reason is prefixed with the file as typed on the command line, so the
        // message names which file gave no result.
        printMessage(kProgramName, kCommand,
                     qPrintable(file + ": " + QString::fromStdString(result.reason())));
        return kExitFailure;
    }
    // The whole output is built in memory first and then passed to the checked output in one
    // write.
    const QByteArray bytes =
        json ? jsonLine(resultJson(job.value(), result.value()))
             : QByteArray::fromStdString(resultText(job.value(), result.value()));
    CheckedOutput output(kCommand);
    // The && chain stops at the first step that fails. Nothing is written unless standard output
    // opened, and finish runs only after a successful write. Any failure returns the failure
    // status.
    const bool written = output.openStandardOutput() && output.write(bytes) && output.finish();
    return written ? kExitOk : kExitFailure;
}

} // namespace

// Registers the one file argument and --json, then parses. The command either ends with whatever
// outcome parse returns, or hands back the work to run later.
ParsedCommand parseTraverseCompute(const QStringList& arguments) {
    CommandLine line(
        kCommand,
        "Prints the results of the points of a traverse file that count, those taken and those "
        "entered by hand: their number and the states of all points, the mean velocity, the "
        "duct's inside area, the flow in m3/h, L/s, m3/s, CFM and CMM, and the mean "
        "temperature; then the uncertainty budget, each part's relative standard uncertainty "
        "and its share of u_c^2 (the meter's stated accuracy, the repeatability of the "
        "readings, the method and profile, the area), the combined u_c and the expanded "
        "U = 2 u_c (about 95 %). With --json: {\"mean_velocity_mps\", \"area_m2\", "
        "\"flow_m3s\", \"flow_m3h\", \"flow_ls\", \"flow_cfm\", \"flow_cmm\", "
        "\"mean_temperature_c\", \"combined_uncertainty_percent\", "
        "\"expanded_uncertainty_percent\", \"budget\": [...], ...}. A file that cannot be read "
        "or is no traverse file, and one without a point that counts, exit with status 1.");
    line.addArgument("FILE", "The traverse file (.traverse.json).");
    const QCommandLineOption json("json", "Print the results as one JSON object.");
    line.addOption(json);
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    // The file and the flag are captured by value, so the work no longer needs the command line
    // once parsing returns.
    return ParsedCommand::ready(
        [file = line.argument(0), asJson = line.isSet(json)] { return runCompute(file, asJson); });
}

} // namespace quelm::cli
