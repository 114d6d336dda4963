#pragma once
// The rules the live graph and the "Graph" window share: the zoom depth, the
// Y axis's ten divisions, the Y labels' indent and the drag-cancel tick. Where
// each graph puts its plot, labels and drag-cancel band stays with that graph.

namespace quelm {

// Zoom levels of either graph, the full view included.
inline constexpr int kGraphZoomLevels = 100;
inline constexpr int kMaxGraphZoomDepth = kGraphZoomLevels - 1;

// The Y axis has ten divisions: grid lines 0 (bottom) to 10 carry a value.
inline constexpr int kGridDivisions = 10;
inline constexpr int kGridLineCount = kGridDivisions + 1;
inline constexpr int kTopGridLine = kGridDivisions;
// One division as a fraction of the plot's height.
inline constexpr double kGridDivisionFraction = 1.0 / kGridDivisions;

// Pixels a Y label moves right per indent pitch.
inline constexpr double kYLabelIndentPitch = 7.5;

// Where the two graphs' indent rules part: a label of exactly -1000. The live
// graph indents it one pitch, with -999 to -100; the "Graph" window indents it
// no pitch, with the labels below -1000.
enum class MinusThousandIndent { OnePitch, NoPitch };

// How many pitches a Y label moves right so the numbers line up on the right:
// 4 for 0 <= v < 10, one fewer per further digit before the point or for a
// minus sign, down to 0 below -1000; -1000 itself as minusThousandIndent says.
// A value that is not a number is not indented.
int yLabelIndentPitches(double value, MinusThousandIndent minusThousandIndent);

// While a zoom drag is under way, this often each graph checks whether the
// pointer has left its drag-cancel band.
inline constexpr int kDragCancelTickMs = 10;

} // namespace quelm
