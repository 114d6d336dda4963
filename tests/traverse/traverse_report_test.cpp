// The Traverse Report's PDF as a reader of it sees it: its text through pdftotext (the
// notes, the results with their budget, every point) and its one page.

#include "core/traverse/traverse_text.h"
#include "qt/traverse/traverse_report_pdf_qt.h"
#include "support/poppler_tools.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace quelm {
namespace {

// A rectangular 600 × 400 mm duct, log-Tchebycheff 5 × 5: every point read at 5 m/s and
// more towards the middle, one skipped, one entered by hand.
TraverseJob finishedJob() {
    PlanRequest request;
    request.duct.shape = DuctShape::Rectangular;
    request.duct.widthMm = 600;
    request.duct.heightMm = 400;
    // The ports sit 20 mm in from the duct wall; the report's depths are then measured from there.
    request.duct.portOffsetMm = 20;
    request.duct.upstreamMm = 1000; // short: the report carries the warning
    request.method = TraverseMethod::LogTchebycheff;
    TraverseNotes notes;
    notes.site = "Riverside Clinic";
    notes.system = "AHU-2 supply";
    notes.technician = "A. Technician";
    notes.text = "Damper fully open.";
    Result<TraverseJob> started = startTraverseJob(request, UncertaintyInputs{}, notes, 10);
    EXPECT_TRUE(started) << started.reason();
    TraverseJob job = started.value();
    for (std::size_t k = 0; k < job.points.size(); ++k) {
        // The two readings of each point sit 0.1 m/s either side of v, so a point's mean is v.
        // That is 5.0 m/s, or 6.0 m/s where the point's index within its line is 3.
        const double v = 5.0 + (job.plan.points[k].index == 3 ? 1.0 : 0.0);
        // Each point's two readings are one second apart, and each point starts one second after
        // the one before.
        acceptPoint(job, k,
                    {{1765534830 + static_cast<CalendarTime>(k), v - 0.1, 20.0},
                     {1765534831 + static_cast<CalendarTime>(k), v + 0.1, 21.0}});
    }
    // Job position 7 was accepted above and is now skipped with a reason. The report prints it as
    // "skipped: strut".
    skipPoint(job, 7, "strut");
    enterPointByHand(job, 8, 5.5);
    return job;
}

TEST(TraverseReport, ItsTextHoldsTheNotesResultsBudgetAndEveryPoint) {
    const TraverseJob job = finishedJob();
    test::TempDir folder;
    const auto pdf = folder.path() / "traverse.pdf";
    const Status written = writeTraverseReportPdf(pdf, job, ReportPaper::A4);
    ASSERT_TRUE(written) << written.reason();

    const QString info = test::pdfInfo(QString::fromStdString(pdf.string()));
    // pdfinfo reports one page, and the document's title carries the report's name.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    EXPECT_TRUE(info.contains(QStringLiteral("Traverse Report")));
    const QString text = test::pdfText(QString::fromStdString(pdf.string()));
    for (const char* expected :
         {"Traverse Report", "Riverside Clinic", "AHU-2 supply", "A. Technician",
          "Damper fully open.", "Rectangular, 600", "Log-Tchebycheff (ASHRAE 111)",
          "Uncertainty budget", "repeatability", "method and profile", "5 % (assumed)"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // The results are computed again here, so each row's exact text is checked against the same
    // formatting the report used, not against fixed numbers.
    const TraverseResult result = computeJob(job).value();
    for (const TextRow& row : resultRows(result)) {
        EXPECT_TRUE(text.contains(QString::fromStdString(row.value))) << row.value;
    }
    for (const std::string& warning : job.plan.warnings) {
        // Both sides are simplified because pdftotext may break a long warning across lines or
        // change its spacing.
        EXPECT_TRUE(text.simplified().contains(QString::fromStdString(warning).simplified()))
            << warning;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("skipped: strut")));
    EXPECT_TRUE(text.contains(QStringLiteral("entered by hand")));
    // Every point's row: its number and depth.
    for (std::size_t k = 0; k < job.plan.points.size(); ++k) {
        const QString depth = QString::number(job.plan.points[k].depthMm, 'f', 1);
        // Each row is matched as number (k + 1), line, index and depth to one decimal. The depth
        // is escaped so that its '.' cannot match any character, and \b keeps point 1 from
        // matching inside 11.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b%1\\s+%2\\s+%3\\s+%4")
                                                         .arg(k + 1)
                                                         .arg(job.plan.points[k].line)
                                                         .arg(job.plan.points[k].index)
                                                         .arg(QRegularExpression::escape(depth)))))
            << "point " << k + 1;
    }
}

} // namespace
} // namespace quelm
