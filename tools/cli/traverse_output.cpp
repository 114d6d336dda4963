/*
 * Formats the traverse description that the plan and compute commands share, and lays labelled
 * rows out in one padded column. traverseRows collects the duct, the method, the lines and the
 * port offset, then only the notes that hold text. rowLines measures the longest label over all
 * its rows before writing any of them, so every value in one call starts at the same column.
 */
#include "cli/traverse_output.h"

#include "core/common/value_format.h"

#include <algorithm>
#include <utility>

namespace quelm::cli {

namespace {

// Between a label and its value.
constexpr std::size_t kColumnGap = 2;
// A round duct's diameters are spread over half a turn: 2 lines give 90° between them and 3 give
// 60°, and %g prints these without a decimal part.
constexpr double kHalfTurnDegrees = 180.0;

std::string linesText(const TraversePlan& plan) {
    const std::string lines = plan.request.duct.shape == DuctShape::Round
                                  ? std::to_string(plan.lines) + " diameters at " +
                                        fmt::printfValue("%g", kHalfTurnDegrees / plan.lines) +
                                        "\u00b0"
                                  : std::to_string(plan.lines) + " ports along the width";
    return lines + ", " + std::to_string(plan.pointsPerLine) + " points each, " +
           std::to_string(plan.points.size()) + " in all";
}

} // namespace

std::vector<TextRow> traverseRows(const TraverseJob& job) {
    const TraversePlan& plan = job.plan;
    const Duct& duct = plan.request.duct;
    std::vector<TextRow> rows{
        {"Duct", ductText(duct)},
        {"Method", methodLabel(duct.shape, plan.request.method)},
        {"Lines", linesText(plan)},
        {"Port offset", depthText(duct.portOffsetMm)},
    };
    // Pointers to the notes avoid copying the strings. The notes appear in the order Site, System,
    // Technician, and an empty note adds no row.
    for (const auto& [label, note] :
         {std::pair{"Site", &job.notes.site}, std::pair{"System", &job.notes.system},
          std::pair{"Technician", &job.notes.technician}}) {
        if (!note->empty()) {
            rows.push_back({label, *note});
        }
    }
    return rows;
}

std::string rowLines(const std::vector<TextRow>& rows, std::size_t indent) {
    // For example, the labels "Duct" and "Port offset" give a column of 11, so with the two-space
    // gap each value starts 13 characters past the indent.
    std::size_t column = 0;
    for (const TextRow& row : rows) {
        column = std::max(column, row.label.size());
    }
    std::string text;
    for (const TextRow& row : rows) {
        if (row.label.empty() && row.value.empty()) {
            text += "\n";
            continue;
        }
        text += std::string(indent, ' ') + row.label +
                std::string(column + kColumnGap - row.label.size(), ' ') + row.value + "\n";
    }
    return text;
}

} // namespace quelm::cli
