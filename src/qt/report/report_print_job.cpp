/*
 * Runs one print of the Test Report through a ReportPrintJob and draws that page on any device.
 * runReportPrint calls choosePrinter, startJob and startPage in that order and stops at the first
 * failure with that step's message. After those steps it hands the job's painter, areas and
 * resolution to paintReportPage. paintReportPage builds the page-to-device transform, lays the
 * page out against the paper's edges and draws it.
 */
#include "qt/report/report_print_job.h"

#include "qt/report/report_page_draw.h"

#include <QPainter>

#include <cmath>

namespace quelm {

namespace {

// Page units are hundredths of an inch.
constexpr qreal kUnitsPerInch = 100.0;

} // namespace

void runReportPrint(ReportPrintJob& job, const Recording& recording, const ReportChoices& choices,
                    const ReportMessage& message) {
    switch (job.choosePrinter()) {
    case ReportPrintJob::Choice::Cancelled:
        return;
    case ReportPrintJob::Choice::NoPrinter:
        message(QString::fromLatin1(kPrinterBusyMessage));
        return;
    case ReportPrintJob::Choice::Printer:
        break;
    }
    if (!job.startJob(QString::fromLatin1(kReportJobName))) {
        message(QString::fromLatin1(kInitialErrorMessage));
        return;
    }
    // Only this failure has a started job to abort; the earlier failures return before any job
    // exists.
    if (!job.startPage()) {
        message(QString::fromLatin1(kCannotStartMessage));
        job.abortJob();
        return;
    }
    paintReportPage(job.painter(), recording, choices, job.printableArea(), job.paperArea(),
                    job.dotsPerInch());
    job.endJob();
}

void paintReportPage(QPainter& painter, const Recording& recording, const ReportChoices& choices,
                     const QRectF& printableArea, const QRectF& paperArea, qreal dotsPerInch) {
    const qreal pixelsPerUnit = dotsPerInch / kUnitsPerInch;
    // Whole units only, rounded down: at 600 dpi a unit is 6 pixels, so a printable height of
    // 6000.5 pixels gives 1000 units.
    const auto heightInUnits = static_cast<int>(std::floor(printableArea.height() / pixelsPerUnit));
    // The drop comes back in page units and is turned into pixels, so it can push the origin below
    // the printable area's bottom edge.
    const qreal drop = reportOriginDrop(heightInUnits) * pixelsPerUnit;
    const QTransform pageToDevice = reportPageTransform(
        QPointF(printableArea.right(), printableArea.bottom() + drop), dotsPerInch);
    // The paper's edges go through the same transform, so the layout sees them in the same units
    // and orientation as the page.
    const ReportPage page =
        layoutReportPage(recording, choices, reportPaperExtent(paperArea, pageToDevice));
    drawReportPage(painter, page, pageToDevice);
}

} // namespace quelm
