/*
 * Turns a traverse's plan, point records, results and uncertainty inputs into short label and
 * value texts. Each function builds its strings from the shared printfValue helper, so every
 * figure has one fixed number format. Point rows take their mean and spread from summarizePoint on
 * the stored readings, not from stored totals, so a table always matches the readings it lists.
 */
#include "core/traverse/traverse_text.h"

#include "core/common/value_format.h"

namespace quelm {

using fmt::printfValue;

namespace {

constexpr double kPercent = 100.0;

// Takes a fraction and shows it as a percent: 0.0346 with the default format gives "3.5 %".
// Callers pass their own format where they need more or fewer decimals.
std::string percentText(double relative, const char* format = "%.1f %%") {
    return printfValue(format, relative * kPercent);
}

} // namespace

// The round log-Tchebycheff set goes by the ISO name and the rectangular one by the ASHRAE name.
// Equal-area is an annulus for round ducts and a grid for rectangular ones.
std::string methodLabel(DuctShape shape, TraverseMethod method) {
    switch (method) {
    case TraverseMethod::LogLinear:
        return "Log-linear (ISO 3966), log-Tchebycheff in ASHRAE 111";
    case TraverseMethod::LogTchebycheff:
        return shape == DuctShape::Round ? "Log-Tchebycheff (ISO 3966)"
                                         : "Log-Tchebycheff (ASHRAE 111)";
    case TraverseMethod::EqualArea:
        return shape == DuctShape::Round ? "Equal-area annuli" : "Equal-area grid";
    }
    // Reached only for a method value that no case lists; the label is then empty.
    return {};
}

std::string ductText(const Duct& duct) {
    if (duct.shape == DuctShape::Round) {
        // "%g" drops trailing zeros, so 400.0 shows as "400 mm" and 400.5 as "400.5 mm".
        return "Round, " + printfValue("%g mm", duct.diameterMm);
    }
    return "Rectangular, " + printfValue("%g", duct.widthMm) + " \u00d7 " +
           printfValue("%g mm", duct.heightMm);
}

std::string depthText(double depthMm) {
    // The inch figure is the depth divided by the millimetres per inch: 45.2 mm gives 45.2 / 25.4
    // = 1.78 in.
    return printfValue("%.1f mm", depthMm) + " (" +
           printfValue("%.2f in", depthMm / kMillimetresPerInch) + ")";
}

std::string pointName(const TraversePoint& point) {
    return "Line " + std::to_string(point.line) + ", point " + std::to_string(point.index);
}

std::string pointStateText(const PointRecord& point) {
    switch (point.state) {
    case PointState::Pending:
        return "pending";
    case PointState::Taken:
        // A non-empty setAside list means earlier readings were put aside, so the point was read
        // again.
        return point.setAside.empty() ? "taken" : "taken (retaken)";
    case PointState::Skipped:
        return point.skipReason.empty() ? "skipped" : "skipped: " + point.skipReason;
    case PointState::Manual:
        return "entered by hand";
    }
    return {};
}

PointRow pointRow(const TraverseJob& job, std::size_t index) {
    // at() throws std::out_of_range when the index lies beyond either the plan's points or the
    // job's records. Both lists are read by the same index.
    const TraversePoint& point = job.plan.points.at(index);
    const PointRecord& record = job.points.at(index);
    PointRow row;
    row.number = std::to_string(index + 1);
    row.line = std::to_string(point.line);
    row.index = std::to_string(point.index);
    row.depthMm = printfValue("%.1f", point.depthMm) + (point.movedFromWall ? "*" : "");
    row.state = pointStateText(record);
    // A hand-entered value fills only the mean velocity; count, spread and temperature stay empty.
    // A manual record with no velocity falls through to its readings, if it has any.
    if (record.state == PointState::Manual && record.manualVelocityMps) {
        row.meanVelocity = printfValue("%.2f", *record.manualVelocityMps);
    } else if (const std::optional<PointSummary> summary = summarizePoint(record.readings)) {
        row.count = std::to_string(summary->count);
        row.meanVelocity = printfValue("%.2f", summary->meanVelocityMps);
        row.standardDeviation = printfValue("%.2f", summary->standardDeviationMps);
        row.temperature = printfValue("%.1f", summary->meanTemperatureC);
        // The swing mark is added to the state text, giving, for example, "taken, swings".
        if (summary->swingsTooMuch) {
            row.state += ", swings";
        }
    }
    return row;
}

std::vector<TextRow> resultRows(const TraverseResult& result) {
    std::vector<TextRow> rows{
        {"Mean velocity", printfValue("%.2f m/s", result.meanVelocityMps)},
        {"Area", printfValue("%.4f m\u00b2", result.areaM2)},
        {"Flow", printfValue("%.0f m\u00b3/h", result.flowM3h)},
        {"", printfValue("%.1f L/s", result.flowLs)},
        {"", printfValue("%.3f m\u00b3/s", result.flowM3s)},
        {"", printfValue("%.0f CFM", result.flowCfm)},
        {"", printfValue("%.2f CMM", result.flowCmm)},
    };
    if (result.meanTemperatureC) {
        rows.push_back({"Mean temperature", printfValue("%.1f \u00b0C", *result.meanTemperatureC)});
    }
    rows.push_back({"Points counted", std::to_string(result.points)});
    // The flow uncertainty is the relative figure times the flow in m³/h: 0.08 and 1500 m³/h give
    // "±8.0 %, ±120 m³/h".
    rows.push_back({"Expanded uncertainty",
                    "\u00b1" + percentText(result.expandedRelative) + ", \u00b1" +
                        printfValue("%.0f m\u00b3/h", result.expandedRelative * result.flowM3h) +
                        " (k = 2, about 95 %)"});
    return rows;
}

std::vector<TextRow> budgetRows(const TraverseResult& result) {
    std::vector<TextRow> rows;
    for (const BudgetPart& part : result.budget) {
        // Each part shows its relative uncertainty to two decimals and its share of u_c² as a
        // whole percent, in the order the budget holds.
        rows.push_back({part.name, "u = " + percentText(part.relative, "%.2f %%") + ", " +
                                       percentText(part.share, "%.0f %%") + " of u_c\u00b2"});
    }
    rows.push_back({"combined u_c", percentText(result.combinedRelative, "%.2f %%")});
    rows.push_back({"expanded U = 2 u_c", percentText(result.expandedRelative, "%.2f %%")});
    return rows;
}

// The method figure is a fraction shown with "%g": 0.05 gives "5 % (assumed)".
std::vector<TextRow> assumptionRows(const TraverseJob& job) {
    const UncertaintyInputs& inputs = job.uncertainty;
    return {
        {"Meter accuracy", "\u00b1(" + printfValue("%g", inputs.instrument.percentOfReading) +
                               " % of reading + " +
                               printfValue("%g m/s", inputs.instrument.offsetMps) + ")"},
        {"Method and profile", percentText(inputs.methodRelative, "%g %%") + " (assumed)"},
        {"Dimension tolerance", "\u00b1" + printfValue("%g mm", inputs.dimensionToleranceMm)},
        {"Dwell", std::to_string(job.dwellSeconds) + " s per point"},
    };
}

} // namespace quelm
