// The Test Report as a PDF, read back with the poppler tools.

#include "qt/report/report_pdf_qt.h"
#include "widgets/report/report_printer_qt.h"

#include "core/meter/meter_reading.h"
#include "core/realtime/live_sample_store.h"
#include "support/modal_dialog_responder.h"
#include "support/poppler_tools.h"
#include "support/recorded_store.h"
#include "support/temp_dir.h"
#include "support/utc_time_zone.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPrintDialog>
#include <QRegularExpression>

namespace quelm::test {
namespace {

// Printing at kNoon + 600 puts "12:10" in the footer, and the time marks of nineSamples run from
// "12:00:00" to "12:01:20" from this start.
constexpr std::int64_t kNoon = 1773489600; // 2026-03-14 12:00:00 UTC
// At this resolution a rendered page's pixel coordinates are page units, so expectFrame can
// measure the frame in pixels straight from the page's size.
constexpr int kDpi = 100;                  // one pixel per page unit
// The tests subtract this from the rendered page's width and height to find the printable area's
// bottom-right corner, which every frame offset is measured from.
constexpr int kMarginUnits = 13;           // the PDF's 1/8-inch margin, rounded up

// Every channel shown, printed at `moment`.
ReportChoices printedAt(std::int64_t moment) {
    return {GraphChannels{}, moment};
}

// Each test writes into its own temporary directory, and the time zone is set to UTC before the
// test so the printed clock times match the expected strings.
class ReportPdf : public ::testing::Test {
protected:
    void SetUp() override { useUtcTimeZone(); }

    QString path(const char* name) const {
        return QString::fromStdString((dir_.path() / name).string());
    }
    static std::filesystem::path fsPath(const QString& path) { return path.toStdString(); }

    // Sample i has AirT 10i, IRT 10i + 5, AirV i, CFM 20i and CMM i/2, so AirT climbs from 0 to
    // 80. At a rate of 10 the nine samples span 80 seconds, which gives the marks 12:00:00 through
    // 12:01:20.
    static Recording nineSamples() {
        Recording recording;
        for (int i = 0; i < 9; ++i) {
            const float v = 10.0f * static_cast<float>(i);
            recording.samples.push_back({v, v + 5, v / 10, v * 2, v / 20});
        }
        recording.yAxis = {10, 0};
        recording.start = recordingStartAt(kNoon);
        recording.sampleRate = 10;
        return recording;
    }

    // Whether any pixel of a small box is dark.
    static bool darkNear(const QImage& page, int x, int y, int reach = 2) {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                if (page.valid(x + dx, y + dy) && qGray(page.pixel(x + dx, y + dy)) < 100) {
                    return true;
                }
            }
        }
        return false;
    }

    // The frame of a page whose printable area's bottom-right corner is at
    // (right, bottom) pixels: its four sides dark, its middle white.
    static void expectFrame(const QImage& page, int right, int bottom) {
        // A null image means the page could not be rendered; the fatal assertion returns from this
        // helper before any pixel is read.
        ASSERT_FALSE(page.isNull());
        // On A4 at 100 dpi the page is 827 by 1169 pixels, so right = 814 and bottom = 1156. The
        // frame then spans x from 84 to 804 and y from 156 to 956.
        const int left = right - 730;
        const int top = bottom - 1000;
        EXPECT_TRUE(darkNear(page, left, bottom - 620)) << "left side";
        EXPECT_TRUE(darkNear(page, right - 10, bottom - 620)) << "right side";
        EXPECT_TRUE(darkNear(page, right - 100, top)) << "top";
        EXPECT_TRUE(darkNear(page, right - 100, bottom - 200)) << "bottom";
        // The 11-pixel box inside must miss the curves, the grid lines and the text; the outside
        // box lies 20 units left of the left side.
        EXPECT_FALSE(darkNear(page, right - 300, bottom - 650, 5)) << "inside";
        EXPECT_FALSE(darkNear(page, left - 20, bottom - 650, 5)) << "outside";
    }

    TempDir dir_;
};

TEST_F(ReportPdf, OnePageOfA4WithEveryTextAndTheFrame) {
    const QString pdf = path("report.pdf");
    ASSERT_TRUE(
        writeReportPdf(fsPath(pdf), nineSamples(), printedAt(kNoon + 600), ReportPaper::A4).ok());

    const QString info = pdfInfo(pdf);
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    // pdfinfo gives A4 either as 595.28 by 841.89 points or rounded to 595 by 842, and both forms
    // are accepted.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 841\\.89 pts|"
                                                 "Page size:\\s+595 x 842 pts")))
        << info.toStdString();

    const QString text = pdfText(pdf);
    for (const char* expected :
         {"Test Report", "AirT", "IRT", "AirV", "CFM", "CMM", "0.0", "50.0", "100.0", "12:00:00",
          "12:00:20", "12:00:40", "12:01:00", "12:01:20", "2026-03-14", "12:10"}) {
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n"
                                                            << text.toStdString();
    }

    // The page is rasterised at kDpi through a file prefix in the temporary directory.
    const QImage page = pdfPage(pdf, path("a4"), kDpi);
    // A4 is 827 by 1169 hundredths of an inch.
    expectFrame(page, page.width() - kMarginUnits, page.height() - kMarginUnits);
}

TEST_F(ReportPdf, TheTitleStandsUprightAtItsPlace) {
    const QString pdf = path("report.pdf");
    ASSERT_TRUE(writeReportPdf(fsPath(pdf), nineSamples(), printedAt(kNoon), ReportPaper::A4).ok());
    // "Test" after the title's leading blank: its cell's top 1120 units above
    // the origin, 1/8 in above the paper's bottom (841.89 pt).
    const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">Test<");
    const auto match = word.match(pdfWordBoxes(pdf));
    ASSERT_TRUE(match.hasMatch());
    // Points are 0.72 per page unit (72 points against 100 units per inch), and pdftotext measures
    // y down from the top. This gives 841.89 − 1132.5 × 0.72 ≈ 26.5 points.
    const double top = 841.89 - (12.5 + 1120) * 0.72;
    EXPECT_NEAR(match.captured(2).toDouble(), top, 2.0);
    // Forty units are 28.8 points; requiring only 20 leaves room for the font's own box.
    EXPECT_GT(match.captured(4).toDouble(), match.captured(2).toDouble() + 20) << "40 units tall";
    // This comes to 595.28 − 552.5 × 0.72 ≈ 197.5 points. The word must start right of it, but by
    // less than 12 points.
    const double left = 595.28 - (12.5 + 540) * 0.72;
    EXPECT_GT(match.captured(1).toDouble(), left) << "after the leading blank";
    EXPECT_LT(match.captured(1).toDouble(), left + 12);
}

TEST_F(ReportPdf, LetterPaperKeepsTheTitleOnThePage) {
    const QString pdf = path("letter.pdf");
    ASSERT_TRUE(
        writeReportPdf(fsPath(pdf), nineSamples(), printedAt(kNoon), ReportPaper::Letter).ok());
    EXPECT_TRUE(pdfInfo(pdf).contains(QRegularExpression("Page size:\\s+612 x 792 pts")));
    const auto match = QRegularExpression("yMin=\"([\\d.]+)\"[^>]*>Test<").match(pdfWordBoxes(pdf));
    ASSERT_TRUE(match.hasMatch()) << "the title is on the page";
    // A title above the page's top edge would give a negative yMin.
    EXPECT_GE(match.captured(1).toDouble(), 0.0);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("12:01:20")) << "the time marks are on the page too";
}

TEST_F(ReportPdf, AnEmptyRecordingGivesTheFrameAlone) {
    const QString pdf = path("empty.pdf");
    Recording recording = nineSamples();
    recording.samples.clear();
    ASSERT_TRUE(writeReportPdf(fsPath(pdf), recording, printedAt(kNoon), ReportPaper::A4).ok());
    // With no samples there is no title, legend, label, time mark or footer to extract.
    EXPECT_TRUE(pdfText(pdf).trimmed().isEmpty());
    const QImage page = pdfPage(pdf, path("empty"), kDpi);
    expectFrame(page, page.width() - kMarginUnits, page.height() - kMarginUnits);
}

TEST_F(ReportPdf, OneSampleGivesEverythingButCurvesWithEveryMarkAtTheStart) {
    const QString pdf = path("one.pdf");
    Recording recording = nineSamples();
    recording.samples.resize(1);
    ASSERT_TRUE(writeReportPdf(fsPath(pdf), recording, printedAt(kNoon), ReportPaper::A4).ok());
    const QString text = pdfText(pdf);
    // With one sample the recording has no duration, so each of the five time marks reads the
    // start time.
    EXPECT_EQ(text.count("12:00:00"), 5) << text.toStdString();
    EXPECT_TRUE(text.contains("Test Report"));
}

TEST_F(ReportPdf, AnUnwritableFileIsAFailureWithItsPath) {
    // The folders do not exist, so the file cannot be created and the failure must name the path.
    const QString pdf = path("missing/folder/report.pdf");
    const Status status =
        writeReportPdf(fsPath(pdf), nineSamples(), printedAt(kNoon), ReportPaper::A4);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.reason().find("missing/folder/report.pdf"), std::string::npos);
}

TEST_F(ReportPdf, ThePrintDialogsFileChoiceWritesTheSamePage) {
    const QString pdf = path("dialog.pdf");
    test::RecordedStore recorded(10, kNoon);
    recorded.recorder.addMany(9, [](int i) {
        return ChannelValues{10.0f * static_cast<float>(i), 0, 0, 0, 0};
    });
    const LiveSampleStore& store = recorded.store;
    // printReport blocks in the dialog's exec; the responder fills in the dialog's own file name
    // field and accepts, so the report goes to a PDF instead of a printer.
    ModalResponder responder([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The dialog's own file field, as a user fills it in.
        auto* file = dialog->findChild<QLineEdit*>("filename");
        ASSERT_NE(file, nullptr);
        file->setText(pdf);
        dialog->accept();
    });
    printReport(nullptr, store.snapshot(DisplayUnitState{}, YScale{}), GraphChannels{});
    // Without this, a report that never opened the dialog would pass by finding no file checks to
    // fail.
    ASSERT_TRUE(responder.responded());
    // The print job's name reaches the PDF's metadata, which pdfinfo lists.
    EXPECT_TRUE(pdfInfo(pdf).contains("client   print")) << "the job's name";
    const QString text = pdfText(pdf);
    for (const char* expected : {"Test Report", "12:00:00", "12:01:20", "100.0"}) {
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    }
}

} // namespace
} // namespace quelm::test
