#pragma once
// The duct's cross-section as the traverse window and the Traverse Report show it: the
// inside wall, the ports, every point numbered in the order it is read, the counted ones
// filled, the skipped ones crossed out and the current one ringed.

#include "core/traverse/traverse_job.h"

#include <QRectF>

#include <cstddef>
#include <optional>

class QPainter;

namespace quelm {

// Draws into `area`, keeping the duct's proportions; `unit` is the size of one point's
// mark in device pixels (its number is set to fit it). The painter's state is restored.
void drawTraverseSection(QPainter& painter, const QRectF& area, const TraverseJob& job,
                         std::optional<std::size_t> current, qreal unit);

} // namespace quelm
