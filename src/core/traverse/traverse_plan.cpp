/*
 * Turns a plan request into probe positions. It checks the duct's dimensions and the method for
 * the shape, then takes the points per line as given or by the shape's rule. It gets one line's
 * fractions from a table or from the equal-area formulas and repeats them for every line. Round
 * ducts take 2 or 3 diameters; rectangular ones pick their port count by the width's rule and keep
 * each port's fraction. Under equal-area, points nearer a wall than kClosestToWallMm move out to
 * that distance, and the finished plan gets warnings for coinciding points and short straight
 * runs.
 */
#include "core/traverse/traverse_plan.h"

#include "core/common/value_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace quelm {

namespace {

// Positions from the near wall, following from the standards' radii to 0.001.
constexpr std::array<double, 6> kRoundLogLinear6 = {.032, .135, .321, .679, .865, .968};
constexpr std::array<double, 8> kRoundLogLinear8 = {.021, .117, .184, .345, .655, .816, .883, .979};
constexpr std::array<double, 10> kRoundLogLinear10 = {.019, .077, .153, .217, .361,
                                                      .639, .783, .847, .923, .981};
constexpr std::array<double, 6> kRoundLogTchebycheff6 = {.032, .137, .312, .688, .863, .968};
constexpr std::array<double, 8> kRoundLogTchebycheff8 = {.024, .100, .194, .334,
                                                         .666, .806, .900, .976};
constexpr std::array<double, 5> kRectLogTchebycheff5 = {.074, .288, .500, .712, .926};
constexpr std::array<double, 6> kRectLogTchebycheff6 = {.061, .235, .437, .563, .765, .939};
constexpr std::array<double, 7> kRectLogTchebycheff7 = {.053, .203, .366, .500, .634, .797, .947};

// Round equal-area: points per diameter, an even number (the same count on each radius).
constexpr int kFewestEqualAreaRoundPoints = 4;
// Only even counts within these bounds pass, that is 4, 6, … 24, which are the 11 counts
// pointCountsOf lists.
constexpr int kMostEqualAreaRoundPoints = 24;
constexpr int kDefaultEqualAreaRoundPoints = 10;
constexpr int kDefaultRoundLogPoints = 6;
constexpr int kDefaultRoundLines = 2;
// These are the only diameter counts planTraverse accepts; any other request.lines is refused.
constexpr std::array<int, 2> kRoundLineCounts = {2, 3};
constexpr int kMostRectangularPointsPerSide = 50;

std::string numberText(double value) {
    // One decimal place, as the straight-run warnings print diameters: 3.125 shows as 3.1.
    return fmt::printfValue("%.1f", value);
}

// Round equal-area fractions along a diameter: the centroid radii r_i = R·√((i − ½)/n) of n
// equal annuli, on both sides of the centre.
std::vector<double> equalAreaRoundFractions(int perDiameter) {
    // perDiameter is already even here, so the halving loses nothing. Example: 4 points give
    // perRadius 2 and the fractions .5 − .5·√.75 ≈ .067, .5 − .5·√.25 = .25, then .75 and ≈ .933.
    const int perRadius = perDiameter / 2;
    std::vector<double> fractions;
    // Counting i down puts the near half in rising order, so the whole line runs from the near
    // wall to the far wall.
    for (int i = perRadius; i >= 1; --i) {
        fractions.push_back(0.5 - 0.5 * std::sqrt((i - 0.5) / perRadius));
    }
    for (int i = 1; i <= perRadius; ++i) {
        fractions.push_back(0.5 + 0.5 * std::sqrt((i - 0.5) / perRadius));
    }
    return fractions;
}

// Cell centres of `cells` equal cells across a side.
std::vector<double> cellCentres(int cells) {
    std::vector<double> fractions;
    for (int j = 1; j <= cells; ++j) {
        // Example: 4 cells give .125, .375, .625 and .875.
        fractions.push_back((j - 0.5) / cells);
    }
    return fractions;
}

int logTchebycheffPointsForSide(double sideMm) {
    // Example: a 500 mm side takes 5 points, 800 mm and 915 mm take 6, and 1000 mm takes 7.
    return sideMm < kShortSideMm ? 5 : sideMm <= kMiddleSideMm ? 6 : 7;
}

int equalAreaCellsForSide(double sideMm) {
    // The side gets enough cells that none is wider than kLargestCellMm, but never fewer than two.
    // For example, 400 mm gives ceil(2.67) = 3, and 100 mm gives ceil(0.67) = 1, which is raised
    // to 2.
    return std::max(kFewestCellsPerSide, static_cast<int>(std::ceil(sideMm / kLargestCellMm)));
}

const char* methodName(TraverseMethod method) {
    switch (method) {
    case TraverseMethod::LogLinear:
        return "log-linear";
    case TraverseMethod::LogTchebycheff:
        return "log-Tchebycheff";
    case TraverseMethod::EqualArea:
        break;
    }
    // EqualArea breaks out of the switch and shares this return with any value outside the listed
    // cases.
    return "equal-area";
}

// The fractions of one line across `sideMm`, or why there are none.
Result<std::vector<double>> lineFractions(DuctShape shape, TraverseMethod method, int points) {
    if (method == TraverseMethod::EqualArea) {
        if (shape == DuctShape::Round) {
            // Odd counts are refused because each radius must take the same number of points.
            if (points < kFewestEqualAreaRoundPoints || points > kMostEqualAreaRoundPoints ||
                points % 2 != 0) {
                return Status::failure("The equal-area method takes an even number of points "
                                       "per diameter, from " +
                                       std::to_string(kFewestEqualAreaRoundPoints) + " to " +
                                       std::to_string(kMostEqualAreaRoundPoints) + ".");
            }
            return equalAreaRoundFractions(points);
        }
        if (points < kFewestCellsPerSide || points > kMostRectangularPointsPerSide) {
            return Status::failure(
                "The equal-area method takes " + std::to_string(kFewestCellsPerSide) + " to " +
                std::to_string(kMostRectangularPointsPerSide) + " points per side.");
        }
        return cellCentres(points);
    }
    const auto table = tabledFractions(shape, method, points);
    if (!table) {
        // Builds the allowed counts as words: {6, 8, 10} reads "6, 8 or 10" and {6, 8} reads "6 or
        // 8".
        const std::vector<int> all = pointCountsOf(shape, method);
        std::string counts;
        for (std::size_t i = 0; i < all.size(); ++i) {
            counts += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + std::to_string(all[i]);
        }
        return Status::failure(std::string("The ") + methodName(method) + " method has " + counts +
                               " points " +
                               (shape == DuctShape::Round ? "per diameter" : "per side") +
                               ", not " + std::to_string(points) + ".");
    }
    // Copied out of the static table, so the caller gets a plain vector just as in the equal-area
    // cases.
    return std::vector<double>(table->begin(), table->end());
}

// A short straight run is said, never refused.
// Moved out from the wall, points of a small duct can land on one spot, which then counts
// more than once in the mean: said, with the way out.
void warnOfCoincidingPoints(TraversePlan& plan) {
    constexpr double kSameSpot = 1e-9;
    const auto sameSpot = [&](std::size_t a, std::size_t b) {
        return plan.points[b].line == 1 &&
               std::abs(plan.points[a].fraction - plan.points[b].fraction) < kSameSpot;
    };
    int sharing = 0;
    for (std::size_t i = 0; i < plan.points.size() && plan.points[i].line == 1; ++i) {
        // A point counts once if it matches either neighbour; coinciding points sit next to each
        // other because the fractions rise along the line. Example: a 100 mm round duct with 10
        // equal-area points has four points on each side within 25 mm of a wall. All of them move
        // to .25 or .75, so 8 are counted.
        if ((i > 0 && sameSpot(i, i - 1)) || (i + 1 < plan.points.size() && sameSpot(i, i + 1))) {
            ++sharing;
        }
    }
    if (sharing > 0) {
        plan.warnings.push_back(
            "Moved out from the wall, " + std::to_string(sharing) +
            " points of each line share their spot with another and count more than once: the "
            "duct is small for this many points; fewer points measure it as well.");
    }
}

void warnOfStraightRuns(const Duct& duct, std::vector<std::string>& warnings) {
    const double diameter = hydraulicDiameterMm(duct);
    const auto check = [&](const std::optional<double>& runMm, const char* where, double preferred,
                           double doubtful) {
        // A run that was not entered is not judged.
        if (!runMm) {
            return;
        }
        // Example: a 600 × 400 mm duct has a hydraulic diameter of 480 mm, so a 1500 mm upstream
        // run is 3.125 diameters. That is above 2 but below 7.5, so it gets the preferred-length
        // warning.
        const double diameters = *runMm / diameter;
        if (diameters < doubtful) {
            warnings.push_back("The straight run " + std::string(where) + " the plane is " +
                               numberText(diameters) + " diameters, less than " +
                               numberText(doubtful) + ": the result is doubtful.");
        } else if (diameters < preferred) {
            warnings.push_back("The straight run " + std::string(where) + " the plane is " +
                               numberText(diameters) + " diameters; at least " +
                               numberText(preferred) + " are preferred.");
        }
    };
    check(duct.upstreamMm, "before", kPreferredUpstreamDiameters, kDoubtfulUpstreamDiameters);
    check(duct.downstreamMm, "after", kPreferredDownstreamDiameters, kDoubtfulDownstreamDiameters);
}

Status dimensionsProblem(const Duct& duct) {
    // isfinite rules out NaN and infinity, which value > 0 alone would not catch for infinity.
    const auto positive = [](double value) { return std::isfinite(value) && value > 0.0; };
    // A round duct is judged on its diameter only, and a rectangular one on its width and height.
    if (duct.shape == DuctShape::Round ? !positive(duct.diameterMm)
                                       : !positive(duct.widthMm) || !positive(duct.heightMm)) {
        return Status::failure("The inside dimensions must be numbers above 0.");
    }
    if (!std::isfinite(duct.portOffsetMm) || duct.portOffsetMm < 0.0) {
        return Status::failure("The port offset must be a number of at least 0.");
    }
    for (const auto& run : {duct.upstreamMm, duct.downstreamMm}) {
        if (run && (!std::isfinite(*run) || *run < 0.0)) {
            return Status::failure("A straight run must be a number of at least 0.");
        }
    }
    return Status::success();
}

} // namespace

std::optional<std::span<const double>> tabledFractions(DuctShape shape, TraverseMethod method,
                                                       int points) {
    // Only round ducts have a log-linear table; a rectangular request for it falls to the next
    // test and gets nothing.
    if (shape == DuctShape::Round && method == TraverseMethod::LogLinear) {
        switch (points) {
        case 6:
            return kRoundLogLinear6;
        case 8:
            return kRoundLogLinear8;
        case 10:
            return kRoundLogLinear10;
        default:
            return std::nullopt;
        }
    }
    if (method != TraverseMethod::LogTchebycheff) {
        return std::nullopt;
    }
    if (shape == DuctShape::Round) {
        switch (points) {
        case 6:
            return kRoundLogTchebycheff6;
        case 8:
            return kRoundLogTchebycheff8;
        default:
            return std::nullopt;
        }
    }
    switch (points) {
    case 5:
        return kRectLogTchebycheff5;
    case 6:
        return kRectLogTchebycheff6;
    case 7:
        return kRectLogTchebycheff7;
    default:
        return std::nullopt;
    }
}

std::vector<int> pointCountsOf(DuctShape shape, TraverseMethod method) {
    // These counts mirror the bounds lineFractions enforces: even counts from 4 to 24 for round
    // ducts, and 2 to 50 per side for rectangular ones.
    if (method == TraverseMethod::EqualArea) {
        std::vector<int> counts;
        if (shape == DuctShape::Round) {
            for (int n = kFewestEqualAreaRoundPoints; n <= kMostEqualAreaRoundPoints; n += 2) {
                counts.push_back(n);
            }
        } else {
            for (int n = kFewestCellsPerSide; n <= kMostRectangularPointsPerSide; ++n) {
                counts.push_back(n);
            }
        }
        return counts;
    }
    if (shape == DuctShape::Round) {
        return method == TraverseMethod::LogLinear ? std::vector<int>{6, 8, 10}
                                                   : std::vector<int>{6, 8};
    }
    if (method == TraverseMethod::LogTchebycheff) {
        return {5, 6, 7};
    }
    // Rectangular log-linear has no counts; planTraverse refuses that pairing before any count is
    // sought.
    return {};
}

double ductAreaM2(const Duct& duct) {
    constexpr double kSquareMillimetresPerSquareMetre = 1e6;
    if (duct.shape == DuctShape::Round) {
        // Example: a 400 mm diameter gives π·400²/4 ≈ 125,664 mm², which is 0.1257 m².
        return std::numbers::pi * duct.diameterMm * duct.diameterMm / 4.0 /
               kSquareMillimetresPerSquareMetre;
    }
    return duct.widthMm * duct.heightMm / kSquareMillimetresPerSquareMetre;
}

double hydraulicDiameterMm(const Duct& duct) {
    if (duct.shape == DuctShape::Round) {
        return duct.diameterMm;
    }
    // 4A/P of a rectangle is 2wh/(w+h), so 600 × 400 mm gives 480 mm.
    return 2.0 * duct.widthMm * duct.heightMm / (duct.widthMm + duct.heightMm);
}

Result<TraversePlan> planTraverse(const PlanRequest& request) {
    const Duct& duct = request.duct;
    if (const Status problem = dimensionsProblem(duct); !problem) {
        return problem.failure();
    }
    // Refused before any count is chosen, so the message names the method rather than an empty
    // list of counts.
    if (duct.shape == DuctShape::Rectangular && request.method == TraverseMethod::LogLinear) {
        return Status::failure("The log-linear method is for round ducts; a rectangular duct "
                               "takes log-Tchebycheff or equal-area.");
    }
    TraversePlan plan;
    plan.request = request;
    const bool round = duct.shape == DuctShape::Round;
    // The dimension the probe crosses.
    const double depthSpanMm = round ? duct.diameterMm : duct.heightMm;

    int pointsPerLine = 0;
    // An explicit count is used as given and checked by lineFractions. Otherwise round ducts take
    // 10 points under equal-area or 6 under the tabled methods, and rectangular ones follow the
    // height's rule.
    if (request.points) {
        pointsPerLine = *request.points;
    } else if (round) {
        pointsPerLine = request.method == TraverseMethod::EqualArea ? kDefaultEqualAreaRoundPoints
                                                                    : kDefaultRoundLogPoints;
    } else {
        pointsPerLine = request.method == TraverseMethod::EqualArea
                            ? equalAreaCellsForSide(duct.heightMm)
                            : logTchebycheffPointsForSide(duct.heightMm);
    }
    const Result<std::vector<double>> fractions =
        lineFractions(duct.shape, request.method, pointsPerLine);
    if (!fractions) {
        return fractions.failure();
    }

    int lines = 0;
    if (round) {
        lines = request.lines.value_or(kDefaultRoundLines);
        if (std::find(kRoundLineCounts.begin(), kRoundLineCounts.end(), lines) ==
            kRoundLineCounts.end()) {
            return Status::failure("A round duct is traversed along 2 diameters at 90 degrees "
                                   "or 3 at 60, not " +
                                   std::to_string(lines) + ".");
        }
    } else {
        int across = 0;
        if (request.lines) {
            across = *request.lines;
        } else if (request.points) {
            across = *request.points;
        } else {
            across = request.method == TraverseMethod::EqualArea
                         ? equalAreaCellsForSide(duct.widthMm)
                         : logTchebycheffPointsForSide(duct.widthMm);
        }
        const Result<std::vector<double>> acrossFractions =
            lineFractions(duct.shape, request.method, across);
        if (!acrossFractions) {
            return acrossFractions.failure();
        }
        // Each port is one line, so the count across the width becomes the number of lines.
        lines = across;
        plan.lineFractions = acrossFractions.value();
        if (request.method == TraverseMethod::LogTchebycheff &&
            lines * pointsPerLine < kFewestRectangularPoints) {
            return Status::failure("The log-Tchebycheff method takes at least " +
                                   std::to_string(kFewestRectangularPoints) +
                                   " points in a rectangular duct.");
        }
    }

    plan.pointsPerLine = pointsPerLine;
    plan.lines = lines;
    const bool keepFromWalls = request.method == TraverseMethod::EqualArea;
    // Every line repeats the same fractions, so a point's depth is the same on each line.
    for (int line = 1; line <= lines; ++line) {
        for (int i = 0; i < pointsPerLine; ++i) {
            TraversePoint point;
            point.line = line;
            point.index = i + 1;
            point.fraction = fractions.value()[static_cast<std::size_t>(i)];
            double fromNearWallMm = point.fraction * depthSpanMm;
            if (keepFromWalls) {
                const double nearest = std::min(fromNearWallMm, depthSpanMm - fromNearWallMm);
                // Only spans over 50 mm, twice the limit, are adjusted. Example: at a 100 mm span,
                // a point at 2.6 mm goes to 25 mm and one at 97.4 mm goes to 75 mm.
                if (nearest < kClosestToWallMm && depthSpanMm > 2 * kClosestToWallMm) {
                    fromNearWallMm = fromNearWallMm < depthSpanMm / 2
                                         ? kClosestToWallMm
                                         : depthSpanMm - kClosestToWallMm;
                    // The fraction is recomputed so that it matches the moved depth.
                    point.fraction = fromNearWallMm / depthSpanMm;
                    point.movedFromWall = true;
                }
            }
            // Example: with a 30 mm port offset, a point 26.8 mm from the wall puts the probe in
            // 56.8 mm.
            point.depthMm = duct.portOffsetMm + fromNearWallMm;
            plan.points.push_back(point);
        }
    }
    // Runs after every point is placed, since coinciding spots come only from the wall moves.
    warnOfCoincidingPoints(plan);
    warnOfStraightRuns(duct, plan.warnings);
    return plan;
}

} // namespace quelm
