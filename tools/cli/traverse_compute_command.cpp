// quelm-cli traverse compute: the flow of the readings a traverse file holds, with its
// uncertainty budget.

#include "cli/checked_output.h"
#include "cli/command_line.h"
#include "cli/reading_json.h"
#include "cli/traverse_commands.h"
#include "cli/traverse_values.h"

#include "core/common/program_message.h"
#include "core/common/value_format.h"
#include "core/traverse/traverse_file.h"
#include "core/traverse/traverse_job.h"
#include "qt/common/filesystem_path_qt.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstddef>
#include <string>
#include <utility>

namespace quelm::cli {

namespace {

constexpr const char* kCommand = "traverse compute";
constexpr double kPercent = 100.0;
// The columns the labels of the results and of the budget take.
constexpr std::size_t kLabelWidth = 20;
constexpr std::size_t kBudgetNameWidth = 22;

std::string number(const char* format, double value) {
    return fmt::printfValue(format, value);
}

std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

// "Round duct, 400.0 mm inside: log-linear, 2 lines of 6 points."
std::string jobHeading(const TraverseJob& job) {
    const TraversePlan& plan = job.plan;
    const Duct& duct = plan.request.duct;
    const std::string size = duct.shape == DuctShape::Round
                                 ? "Round duct, " + number("%.1f", duct.diameterMm) + " mm"
                                 : "Rectangular duct, " + number("%.1f", duct.widthMm) + " x " +
                                       number("%.1f", duct.heightMm) + " mm";
    return size + " inside: " + traverseMethodName(plan.request.method) + ", " +
           std::to_string(plan.lines) + " lines of " + std::to_string(plan.pointsPerLine) +
           " points.\n";
}

std::string statesText(const PointCounts& counts) {
    return "taken " + std::to_string(counts.taken) + ", manual " + std::to_string(counts.manual) +
           ", skipped " + std::to_string(counts.skipped) + ", pending " +
           std::to_string(counts.pending);
}

std::string resultText(const TraverseJob& job, const TraverseResult& result) {
    std::string text = jobHeading(job);
    for (const auto& [label, note] :
         {std::pair{"Site: ", &job.notes.site}, std::pair{"Duct: ", &job.notes.system},
          std::pair{"Technician: ", &job.notes.technician}}) {
        if (!note->empty()) {
            text += label + *note + "\n";
        }
    }
    const auto row = [](const char* label, const std::string& value) {
        return padded(label, kLabelWidth) + value + "\n";
    };
    text += "\n";
    text += row("Points counted",
                std::to_string(result.points) + " (" + statesText(countPoints(job)) + ")");
    text += row("Mean velocity", number("%.2f", result.meanVelocityMps) + " m/s");
    text += row("Area", number("%.4f", result.areaM2) + " m2");
    text += row("Flow", number("%.1f", result.flowM3h) + " m3/h");
    text += row("", number("%.1f", result.flowLs) + " L/s");
    text += row("", number("%.4f", result.flowM3s) + " m3/s");
    text += row("", number("%.1f", result.flowCfm) + " CFM");
    text += row("", number("%.2f", result.flowCmm) + " CMM");
    text += row("Mean temperature", result.meanTemperatureC
                                        ? number("%.1f", *result.meanTemperatureC) + " degC"
                                        : std::string("none read"));
    text += "\nUncertainty budget       u (%)  share of u_c^2 (%)\n";
    for (const BudgetPart& part : result.budget) {
        text += "  " + padded(part.name, kBudgetNameWidth) +
                number("%7.2f", part.relative * kPercent) +
                number("%12.1f", part.share * kPercent) + "\n";
    }
    text += "  " + padded("combined u_c", kBudgetNameWidth) +
            number("%7.2f", result.combinedRelative * kPercent) + "\n";
    text += "  " + padded("expanded U = 2 u_c", kBudgetNameWidth) +
            number("%7.2f", result.expandedRelative * kPercent) +
            "  (about 95 %): " + number("%.1f", result.flowM3h) + " +- " +
            number("%.1f", result.expandedRelative * result.flowM3h) + " m3/h\n";
    return text;
}

QJsonObject resultJson(const TraverseJob& job, const TraverseResult& result) {
    const PointCounts counts = countPoints(job);
    QJsonArray budget;
    for (const BudgetPart& part : result.budget) {
        budget.append(QJsonObject{{"name", QString::fromStdString(part.name)},
                                  {"relative_percent", part.relative * kPercent},
                                  {"share_percent", part.share * kPercent}});
    }
    return QJsonObject{
        {"shape", job.plan.request.duct.shape == DuctShape::Round ? "round" : "rectangular"},
        {"method", traverseMethodName(job.plan.request.method)},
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
    };
}

int runCompute(const QString& file, bool json) {
    const Result<TraverseJob> job = loadTraverseFile(toFilesystemPath(file));
    if (!job) {
        printMessage(kProgramName, kCommand, job.reason());
        return kExitFailure;
    }
    const Result<TraverseResult> result = computeJob(job.value());
    if (!result) {
        printMessage(kProgramName, kCommand,
                     qPrintable(file + ": " + QString::fromStdString(result.reason())));
        return kExitFailure;
    }
    const QByteArray bytes =
        json ? jsonLine(resultJson(job.value(), result.value()))
             : QByteArray::fromStdString(resultText(job.value(), result.value()));
    CheckedOutput output(kCommand);
    const bool written = output.openStandardOutput() && output.write(bytes) && output.finish();
    return written ? kExitOk : kExitFailure;
}

} // namespace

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
    return ParsedCommand::ready(
        [file = line.argument(0), asJson = line.isSet(json)] { return runCompute(file, asJson); });
}

} // namespace quelm::cli
