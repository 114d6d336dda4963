#pragma once
// Where to put the probe in a duct's cross-section: the points of a traverse by the
// methods field work relies on, as fractions of the inside dimension from the near wall and
// as insertion depths from the outside of the port.
//
// Round ducts are traversed along 2 diameters at 90 degrees or 3 at 60; every point of a
// line is a fraction of the diameter. Rectangular ducts are traversed through ports along
// one side (the width): each port is a line, and the points of a line lie across the
// height. Every point weighs the same in the mean velocity under these methods.

#include "core/common/status.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quelm {

enum class DuctShape { Round, Rectangular };

enum class TraverseMethod {
    // The round set that ISO 3966 calls log-linear and ASHRAE 111 and many instrument
    // manuals call log-Tchebycheff.
    LogLinear,
    // ISO 3966's log-Tchebycheff: the second round set, and ASHRAE 111's rectangular one.
    LogTchebycheff,
    // The centroids of equal areas: equal annuli of a round duct, equal cells of a
    // rectangular one.
    EqualArea,
};

// The inside of a duct at the plane, and how the probe reaches it.
struct Duct {
    DuctShape shape = DuctShape::Round;
    // Round: the diameter. Rectangular: the width, along which the ports lie, and the
    // height, across which the probe goes in.
    double diameterMm = 0.0;
    double widthMm = 0.0;
    double heightMm = 0.0;
    // The wall and the port's thickness: from the port's outside to the inside wall.
    double portOffsetMm = 0.0;
    // Straight run before and after the plane; nothing when not entered.
    std::optional<double> upstreamMm;
    std::optional<double> downstreamMm;
};

// A point is never closer to a wall than this under the equal-area rule.
inline constexpr double kClosestToWallMm = 25.0;
// Rectangular ducts: the most a cell of the equal-area grid may measure across, and the
// fewest points per side.
inline constexpr double kLargestCellMm = 150.0;
inline constexpr int kFewestCellsPerSide = 2;
// Rectangular log-Tchebycheff: 5, 6 or 7 points per side, by the side's length; at least
// this many points in all.
inline constexpr double kShortSideMm = 760.0;
inline constexpr double kMiddleSideMm = 915.0;
inline constexpr int kFewestRectangularPoints = 25;
// Straight runs, in diameters (the hydraulic diameter of a rectangular duct).
inline constexpr double kPreferredUpstreamDiameters = 7.5;
inline constexpr double kPreferredDownstreamDiameters = 3.0;
inline constexpr double kDoubtfulUpstreamDiameters = 2.0;
inline constexpr double kDoubtfulDownstreamDiameters = 0.5;
inline constexpr double kMillimetresPerInch = 25.4;

// The fractions of one line, from the near wall, of the tabled methods; nothing for a count
// the method does not have. Equal-area has no table.
std::optional<std::span<const double>> tabledFractions(DuctShape shape, TraverseMethod method,
                                                       int points);
// The point counts a method has for a shape (per diameter, or per side).
std::vector<int> pointCountsOf(DuctShape shape, TraverseMethod method);

struct PlanRequest {
    Duct duct;
    TraverseMethod method = TraverseMethod::LogLinear;
    // Per line for a round duct (per diameter), per side for a rectangular one; the rule's
    // choice when not given.
    std::optional<int> points;
    // Round: 2 or 3 diameters. Rectangular: the ports along the width, the rule's choice
    // when not given.
    std::optional<int> lines;
};

struct TraversePoint {
    int line = 0;  // 1-based
    int index = 0; // 1-based, from the near wall
    // Of the inside dimension the probe crosses, from the near wall.
    double fraction = 0.0;
    // From the port's outside: the offset plus the fraction of the inside dimension.
    double depthMm = 0.0;
    double depthIn() const { return depthMm / kMillimetresPerInch; }
    // Moved out to kClosestToWallMm from the wall it was closer to.
    bool movedFromWall = false;
};

struct TraversePlan {
    PlanRequest request;
    int pointsPerLine = 0;
    int lines = 0;
    // Rectangular: where each line's port lies, as a fraction of the width.
    std::vector<double> lineFractions;
    std::vector<TraversePoint> points;
    // Said, never refused: a short straight run before or after the plane.
    std::vector<std::string> warnings;
};

// The plan, or why it cannot be made: dimensions that are not positive, a method or a
// point count the shape does not have, a number of lines it does not take.
Result<TraversePlan> planTraverse(const PlanRequest& request);

// The inside area of the duct, in square metres.
double ductAreaM2(const Duct& duct);
// The diameter straight runs are counted in: a round duct's, or 4A/P of a rectangular one.
double hydraulicDiameterMm(const Duct& duct);

} // namespace quelm
