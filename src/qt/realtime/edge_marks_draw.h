#pragma once
// Draws the marks of curves that leave a plot (core/realtime/edge_marks.h) onto any
// QPainter: a filled arrow in the channel's screen colour, pointing up from the plot's top
// pixel row or down onto its bottom one. Both graphs draw them through here.

#include "core/realtime/edge_marks.h"

#include <QRect>

#include <span>

class QPainter;

namespace quelm {

// `plot` is the plot's pixels: the marks' columns count from its left, the top edge's
// arrows point at its top row and the bottom edge's at its bottom row. Nothing outside
// `plot` is touched.
void drawEdgeMarks(QPainter& painter, std::span<const EdgeMark> marks, const QRect& plot);

} // namespace quelm
