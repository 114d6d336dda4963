#pragma once
// The Traverse Report's page on any QPainter (a printer, a PDF file, an image): the notes,
// the cross-section, the results with their uncertainty budget and the table of points.

#include "core/traverse/traverse_job.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace quelm {

// Draws the page into `page` (device pixels) of a device with `dotsPerInch`; `printedAt`
// is the date and time the page says it was printed.
void paintTraverseReport(QPainter& painter, const QRectF& page, qreal dotsPerInch,
                         const TraverseJob& job, const QString& printedAt);

} // namespace quelm
