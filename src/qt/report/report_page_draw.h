#pragma once
// Paints the Test Report page onto any QPainter: a printer, a PDF file or an
// image. The page is laid out in hundredths of an inch with y up from the
// bottom-right corner of the printable area; a transform maps it to the device.

#include "core/report/report_layout.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

class QPainter;

namespace quelm {

// Page units to device pixels: origin at a device point, y up, and a device
// with this many pixels per inch.
QTransform reportPageTransform(QPointF originOnDevice, qreal devicePixelsPerInch);

// The edges of a device rectangle (the paper) in page units.
PageExtent reportPaperExtent(const QRectF& paperOnDevice, const QTransform& pageToDevice);

// Draws the page in its fixed order. Text stays upright whatever the transform's
// flip. The painter's state is restored afterwards.
void drawReportPage(QPainter& painter, const ReportPage& page, const QTransform& pageToDevice);

} // namespace quelm
