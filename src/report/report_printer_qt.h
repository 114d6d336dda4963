#pragma once
// Printing the Test Report: the print dialog, the job, the three failure
// messages, and the two commands that print the live recording or the record
// the "Graph" window shows.

#include "report/report_inputs.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>

class QPainter;
class QWidget;

namespace quelm {

class LiveSampleStore;
struct DisplayUnitState;
struct LoggerRecord;

inline constexpr const char* kReportMessageCaption = "Quelm";
inline constexpr const char* kPrinterBusyMessage = "Printer is busy!";
inline constexpr const char* kInitialErrorMessage = "Initial error!";
inline constexpr const char* kCannotStartMessage = "Can't start printing!";
inline constexpr const char* kReportJobName = "client   print";

// The steps of one print job. The printer runs them through the print dialog;
// tests run them against an image, so the sequence and its messages are one.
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
void runReportPrint(ReportPrintJob& job, const ReportInputs& inputs, std::int64_t printedAt,
                    const ReportMessage& message);

// Draws the page for a device whose printable area and paper are given in its
// pixels. The origin is the printable area's bottom-right corner, lowered when
// the area is too short for the title (see reportOriginDrop).
void paintReportPage(QPainter& painter, const ReportInputs& inputs, std::int64_t printedAt,
                     const QRectF& printableArea, const QRectF& paperArea, qreal dotsPerInch);

// File > Print: the live recording as the live graph shows it unzoomed.
void printLiveReport(QWidget* parent, const LiveSampleStore& store, const DisplayUnitState& units,
                     const GraphChannels& channels, const YScale& scale);

// The "Graph" window's Print: the shown record with that window's channel
// choice and Y axis. A record without samples prints nothing and asks nothing.
void printLoggerReport(QWidget* parent, const LoggerRecord& record, const GraphChannels& channels,
                       const YScale& scale);

} // namespace quelm
