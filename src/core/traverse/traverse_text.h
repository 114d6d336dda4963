#pragma once
// How a traverse is written out for people: the window, the Traverse Report and quelm-cli
// show the same labels, numbers and units from here.

#include "core/traverse/traverse_job.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quelm {

struct TextRow {
    std::string label;
    std::string value;
};

// The method as a technician following either standard finds it: the round log-linear set
// carries both its names.
std::string methodLabel(DuctShape shape, TraverseMethod method);
// "Round, 400 mm" or "Rectangular, 600 × 400 mm".
std::string ductText(const Duct& duct);
// An insertion depth in both units: "45.2 mm (1.78 in)".
std::string depthText(double depthMm);
// "Line 2, point 3".
std::string pointName(const TraversePoint& point);
// What became of a point: "taken", "skipped: blocked by a damper", "entered by hand"...
std::string pointStateText(const PointRecord& point);

// One point as the window's table and the report's list show it: a depth the wall rule
// moved is marked "*", a point whose readings swing too much "swings" in its state, a
// value not there is empty.
struct PointRow {
    std::string number; // 1-based, in the order of reading
    std::string line;
    std::string index;
    std::string depthMm;
    std::string count;
    std::string meanVelocity; // m/s
    std::string standardDeviation;
    std::string temperature; // °C
    std::string state;
};
PointRow pointRow(const TraverseJob& job, std::size_t index);

// Mean velocity, area, the flow in five units, the mean temperature, the points counted and
// the expanded uncertainty.
std::vector<TextRow> resultRows(const TraverseResult& result);
// One row per part of the budget ("u = 1.73 %, 12 % of u_c²"), then the combined and the
// expanded uncertainty.
std::vector<TextRow> budgetRows(const TraverseResult& result);
// The figures behind the budget that the user gave or took as defaults, with the method's
// marked as an assumption.
std::vector<TextRow> assumptionRows(const TraverseJob& job);

} // namespace quelm
