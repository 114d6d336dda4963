#include "widgets/report/report_printer_qt.h"

#include "qt/report/report_page_draw.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

namespace quelm {

namespace {

// The printer chosen in the print dialog.
class PrinterJob final : public ReportPrintJob {
public:
    explicit PrinterJob(QWidget* parent) : parent_(parent), printer_(QPrinter::HighResolution) {}

    Choice choosePrinter() override {
        QPrintDialog dialog(&printer_, parent_);
        // One page: nothing to select and no range. Copies stay with the driver,
        // and printing to a PDF file stays offered for those without a printer.
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        if (dialog.exec() != QDialog::Accepted) {
            return Choice::Cancelled;
        }
        return printer_.isValid() ? Choice::Printer : Choice::NoPrinter;
    }

    bool startJob(const QString& name) override {
        printer_.setDocName(name);
        return painter_.begin(&printer_);
    }

    // The first page opens with the job; a printer that fell into an error
    // state on the way cannot take it.
    bool startPage() override {
        return painter_.isActive() && printer_.printerState() != QPrinter::Error &&
               printer_.printerState() != QPrinter::Aborted;
    }

    void abortJob() override {
        printer_.abort();
        if (painter_.isActive()) {
            painter_.end();
        }
    }

    QPainter& painter() override { return painter_; }

    QRectF printableArea() const override {
        const QRect paint = printer_.pageLayout().paintRectPixels(printer_.resolution());
        return QRectF(0, 0, paint.width(), paint.height());
    }

    QRectF paperArea() const override {
        const int dpi = printer_.resolution();
        const QRect paint = printer_.pageLayout().paintRectPixels(dpi);
        return QRectF(printer_.pageLayout().fullRectPixels(dpi)).translated(-paint.topLeft());
    }

    qreal dotsPerInch() const override { return printer_.resolution(); }

    void endJob() override { painter_.end(); }

private:
    QWidget* parent_;
    QPrinter printer_;
    QPainter painter_;
};

ReportMessage messageBoxFor(QWidget* parent) {
    return [parent](const QString& text) {
        QMessageBox::warning(parent, QString::fromLatin1(kReportMessageCaption), text);
    };
}

} // namespace

void printReport(QWidget* parent, const Recording& recording, const GraphChannels& channels) {
    if (recording.samples.empty()) {
        return;
    }
    PrinterJob job(parent);
    runReportPrint(job, recording, {channels, QDateTime::currentSecsSinceEpoch()},
                   messageBoxFor(parent));
}

} // namespace quelm
