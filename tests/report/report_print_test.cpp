/*
 * These tests drive runReportPrint through a fake print job whose flags set the outcome of
 * choosing a printer, starting the job and starting the page, and they record each call it makes.
 * The painter begins only when the job starts and ends on abort or end, so a pixel in the image
 * shows that the report was painted. Any failure is reported through the message callback.
 * printReport is tested by whether it opens a print dialog, answered through ModalResponder, and
 * with which options.
 */
#include "widgets/report/report_printer_qt.h"

#include "core/meter/meter_reading.h"
#include "core/realtime/live_sample_store.h"
#include "support/modal_dialog_responder.h"
#include "support/recorded_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>
#include <optional>

namespace quelm::test {
namespace {

// A print job that paints into an image and can fail at any step.
class FakeJob final : public ReportPrintJob {
public:
    // A new QImage holds undefined pixels, so a white fill is needed for inked() to see only what
    // was painted.
    FakeJob() { image.fill(Qt::white); }

    // The defaults let every step succeed.
    Choice choice = Choice::Printer;
    bool jobStarts = true;
    bool pageStarts = true;

    // It is empty until startJob is called, which tells a job never asked apart from one asked
    // with any name.
    std::optional<QString> jobName;
    bool pageAsked = false;
    bool aborted = false;
    bool ended = false;
    // 8.5 by 11 inches at 100 dpi.
    QImage image{850, 1100, QImage::Format_RGB32}; // Letter at 100 dpi

    Choice choosePrinter() override { return choice; }
    // The painter becomes active only when the job starts, so a failed start leaves the image
    // white.
    bool startJob(const QString& name) override {
        jobName = name;
        if (jobStarts) {
            painter_.begin(&image);
        }
        return jobStarts;
    }
    bool startPage() override {
        pageAsked = true;
        return pageStarts;
    }
    void abortJob() override {
        aborted = true;
        painter_.end();
    }
    QPainter& painter() override { return painter_; }
    // Quarter-inch margins: 25 + 800 leaves 25 pixels of the 850, and 25 + 1050 leaves 25 of the
    // 1100.
    QRectF printableArea() const override { return QRectF(25, 25, 800, 1050); }
    QRectF paperArea() const override { return QRectF(image.rect()); }
    qreal dotsPerInch() const override { return 100; }
    void endJob() override {
        ended = true;
        painter_.end();
    }

    // Any pixel darker than mid grey counts as ink.
    bool inked() const {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    QPainter painter_;
};

TEST(ReportPrint, EachFailingStepShowsItsMessageAndPrintsNothing) {
    using Choice = ReportPrintJob::Choice;
    struct Case {
        const char* name;
        Choice choice;
        bool jobStarts;
        bool pageStarts;
        std::optional<QString> message;
        bool jobAsked;
        bool aborted;
        bool printed;
    };
    // Cancelling is silent and asks for no job. A missing printer or a job that fails to start
    // gives a message. A page that fails to start aborts the job already begun, and only the last
    // case ends the job and paints.
    const Case cases[] = {
        {"cancelled", Choice::Cancelled, true, true, std::nullopt, false, false, false},
        {"no printer", Choice::NoPrinter, true, true, "Printer is busy!", false, false, false},
        {"job fails", Choice::Printer, false, true, "Initial error!", true, false, false},
        {"page fails", Choice::Printer, true, false, "Can't start printing!", true, true, false},
        {"printed", Choice::Printer, true, true, std::nullopt, true, false, true},
    };
    Recording recording;
    recording.samples.assign(3, ChannelValues{});
    recording.yAxis = {10, 0};
    for (const auto& c : cases) {
        FakeJob job;
        job.choice = c.choice;
        job.jobStarts = c.jobStarts;
        job.pageStarts = c.pageStarts;
        std::vector<QString> messages;
        runReportPrint(job, recording, {}, [&](const QString& m) { messages.push_back(m); });

        // The first message is compared, or nullopt when none came.
        EXPECT_EQ(messages.empty() ? std::nullopt : std::optional(messages.front()), c.message)
            << c.name;
        EXPECT_LE(messages.size(), 1u) << c.name;
        EXPECT_EQ(job.jobName.has_value(), c.jobAsked) << c.name;
        EXPECT_EQ(job.aborted, c.aborted) << c.name;
        EXPECT_EQ(job.ended, c.printed) << c.name;
        EXPECT_EQ(job.inked(), c.printed) << c.name;
        if (c.jobAsked) {
            EXPECT_EQ(*job.jobName, "client   print") << c.name;
        }
    }
}

TEST(ReportPrint, AnEmptyLiveRecordingStillPrintsItsFrame) {
    FakeJob job;
    LiveSampleStore store;
    runReportPrint(job, store.snapshot(DisplayUnitState{}, YScale{}), {},
                   [](const QString&) { FAIL() << "no message expected"; });
    EXPECT_TRUE(job.ended);
    EXPECT_TRUE(job.inked());
}

TEST(ReportPrint, AGraphRecordWithoutSamplesAsksForNoPrinter) {
    const Recording record;
    ModalResponder responder([](QWidget* modal) { modal->close(); });
    printReport(nullptr, record, GraphChannels{});
    // Pending events are processed so that a dialog opened late would still reach the responder
    // before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(responder.responded());
}

TEST(ReportPrint, AGraphRecordWithSamplesAsksForAPrinter) {
    Recording record;
    record.samples.resize(3);
    bool asked = false;
    ModalResponder responder([&](QWidget* modal) {
        asked = qobject_cast<QPrintDialog*>(modal) != nullptr;
        modal->close();
    });
    printReport(nullptr, record, GraphChannels{});
    EXPECT_TRUE(asked);
}

// The dialog must offer print to file but neither a selection nor a page range.
TEST(ReportPrint, TheLivePrintAsksForAPrinterWithoutSelectionOrRange) {
    test::RecordedStore recorded;
    recorded.recorder.add({20, 25, 3, 100, 2});
    const LiveSampleStore& store = recorded.store;
    bool sawDialog = false;
    ModalResponder responder([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        sawDialog = true;
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
        dialog->reject();
    });
    printReport(nullptr, store.snapshot(DisplayUnitState{}, YScale{}), GraphChannels{});
    EXPECT_TRUE(sawDialog);
}

} // namespace
} // namespace quelm::test
