/*
 * Renders the Traverse Report into a one-page PDF in memory at 600 dpi and writes it to a file.
 * traverseReportPdf gives a QPdfWriter over a QBuffer the paper, zero margins and metadata, paints
 * the page over the whole paint rectangle, and returns the buffer's bytes. writeTraverseReportPdf
 * stamps the current local time and passes the bytes to replaceFileContents.
 */
#include "qt/traverse/traverse_report_pdf_qt.h"

#include "core/storage/atomic_file.h"
#include "qt/traverse/traverse_report_draw.h"

#include <QBuffer>
#include <QDateTime>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <string_view>

namespace quelm {

namespace {

constexpr int kPdfDotsPerInch = 600;
constexpr const char* kPdfTitle = "Traverse Report";
constexpr const char* kPdfCreator = "Quelm";

} // namespace

QByteArray traverseReportPdf(const TraverseJob& job, ReportPaper paper, const QString& printedAt) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfDotsPerInch);
    writer.setTitle(QString::fromLatin1(kPdfTitle));
    writer.setCreator(QString::fromLatin1(kPdfCreator));
    const QPageSize size(paper == ReportPaper::Letter ? QPageSize::Letter : QPageSize::A4);
    // With no margins the paint rectangle is the whole sheet; at 600 dpi an A4 page is about 4960
    // by 7016 pixels. The report keeps its own 10 mm margin inside it.
    writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    const QRect page = writer.pageLayout().paintRectPixels(kPdfDotsPerInch);
    paintTraverseReport(painter, QRectF(0, 0, page.width(), page.height()), kPdfDotsPerInch, job,
                        printedAt);
    // Ending the painter finishes the PDF, so the buffer holds the complete document only after
    // this call.
    painter.end();
    return buffer.data();
}

Status writeTraverseReportPdf(const std::filesystem::path& path, const TraverseJob& job,
                              ReportPaper paper) {
    // The printed time is to the minute, in local time.
    const QString printedAt =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QByteArray pdf = traverseReportPdf(job, paper, printedAt);
    return replaceFileContents(
        path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
}

} // namespace quelm
