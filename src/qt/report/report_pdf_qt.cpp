#include "qt/report/report_pdf_qt.h"

#include "core/storage/atomic_file.h"
#include "qt/report/report_print_job.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdint>
#include <string_view>

#if defined(__GLIBC__)
#include <langinfo.h>
#endif

namespace quelm {

namespace {

// A PDF has no unprintable edge; this is about what a printer leaves, and the
// page's 8-inch width fits within it on both papers.
constexpr qreal kPdfMarginInches = 0.125;
constexpr int kPdfDotsPerInch = 1200;
constexpr const char* kPdfTitle = "Test Report";
constexpr const char* kPdfCreator = "Quelm";
#if defined(__GLIBC__)
constexpr int kLetterWidthMm = 216;
#endif

} // namespace

ReportPaper localeReportPaper() {
#if defined(__GLIBC__)
    // LC_PAPER gives the width in millimetres; the application has set the
    // locale from the environment by the time this runs.
    const auto width =
        static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
    if (width == kLetterWidthMm) {
        return ReportPaper::Letter;
    }
#endif
    return ReportPaper::A4;
}

QByteArray reportPdf(const Recording& recording, const ReportChoices& choices, ReportPaper paper) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfDotsPerInch);
    writer.setTitle(QString::fromLatin1(kPdfTitle));
    writer.setCreator(QString::fromLatin1(kPdfCreator));
    const QPageSize size(paper == ReportPaper::Letter ? QPageSize::Letter : QPageSize::A4);
    const QMarginsF margins(kPdfMarginInches, kPdfMarginInches, kPdfMarginInches, kPdfMarginInches);
    writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, margins, QPageLayout::Inch));

    QPainter painter(&writer);
    const QPageLayout layout = writer.pageLayout();
    const QRect paint = layout.paintRectPixels(kPdfDotsPerInch);
    const QRectF printable(0, 0, paint.width(), paint.height());
    const QRectF paperArea =
        QRectF(layout.fullRectPixels(kPdfDotsPerInch)).translated(-paint.topLeft());
    paintReportPage(painter, recording, choices, printable, paperArea, kPdfDotsPerInch);
    painter.end();
    return buffer.data();
}

Status writeReportPdf(const std::filesystem::path& path, const Recording& recording,
                      const ReportChoices& choices, ReportPaper paper) {
    const QByteArray pdf = reportPdf(recording, choices, paper);
    return replaceFileContents(
        path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
}

} // namespace quelm
