#pragma once
// The steps of printing the Test Report and the page drawn for a device: one
// sequence with its three failure messages, run by the print dialog's printer
// and by tests against an image.

#include "core/report/report_layout.h"

#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace quelm {

inline constexpr const char* kReportMessageCaption = "Quelm";
inline constexpr const char* kPrinterBusyMessage = "Printer is busy!";
inline constexpr const char* kInitialErrorMessage = "Initial error!";
inline constexpr const char* kCannotStartMessage = "Can't start printing!";
inline constexpr const char* kReportJobName = "client   print";

// The steps of one print job.
class ReportPrintJob {
public:
    enum class Choice { Cancelled, NoPrinter, Printer };

    virtual ~ReportPrintJob() = default;
    virtual Choice choosePrinter() = 0;
    virtual bool startJob(const QString& name) = 0;
    virtual bool startPage() = 0;
    virtual void abortJob() = 0;
    // Valid between a started page and endJob.
    virtual QPainter& painter() = 0;
    // In the painter's device pixels: the printable area and the whole paper.
    virtual QRectF printableArea() const = 0;
    virtual QRectF paperArea() const = 0;
    virtual qreal dotsPerInch() const = 0;
    virtual void endJob() = 0;
};

using ReportMessage = std::function<void(const QString&)>;

// Chooses a printer, starts the job and its page, draws the page and ends the
// job; a failing step shows its message and nothing is printed.
void runReportPrint(ReportPrintJob& job, const Recording& recording, const ReportChoices& choices,
                    const ReportMessage& message);

// Draws the page for a device whose printable area and paper are given in its
// pixels. The origin is the printable area's bottom-right corner, lowered when
// the area is too short for the title (see reportOriginDrop).
void paintReportPage(QPainter& painter, const Recording& recording, const ReportChoices& choices,
                     const QRectF& printableArea, const QRectF& paperArea, qreal dotsPerInch);

} // namespace quelm
