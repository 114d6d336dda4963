// The "Graph" window: its controls, loading, the list pick, the Y Axis
// command, keys, mouse zoom and read-out, and closing.

#include "core/formats/data_file.h"
#include "core/resources/command_ids.h"
#include "core/settings/settings_file.h"
#include "support/modal_dialog_responder.h"
#include "support/temp_dir.h"
#include "widgets/logger/logger_graph_dialog.h"
#include "widgets/realtime/statistics_dialog.h"
#include "widgets/realtime/y_axis_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace quelm {
namespace {

namespace fs = std::filesystem;

// A data file of `count` samples, each channel rising by one per sample from `base`.
fs::path writeDataFile(const fs::path& folder, const std::string& name, int count, float base,
                       int gain = 10) {
    // The samples hold the same value in every channel, so with base 1.0 and count 3 they are
    // {1,1,1,1,1}, {2,...} and {3,...}; the tests below read sample s of any channel back as base
    // plus s, e.g. sample 3 of base 1.0 is 4.0.
    Recording rec;
    for (int s = 0; s < count; ++s) {
        const float v = base + static_cast<float>(s);
        rec.samples.push_back({v, v, v, v, v});
    }
    // The list's Time column, the zoom read-out and the statistics summary all count from this
    // fixed start, so their expected texts stay the same on every run.
    rec.start = recordingStartAt(1765534830); // 2025-12-12 10:20:30 UTC
    // Two seconds a sample: the list shows it as "2sec", and sample s lies 2·s seconds after the
    // start, so sample 25 is 50 seconds in and 101 samples span 200 seconds (3 min 20 s).
    rec.sampleRate = 2;
    rec.units.tempUnitText = "C";
    rec.units.velocityUnitText = "m/s";
    // The gain comes first: the default gives an axis of gain 10 and offset 0, which later tests
    // expect as the listed record's own axis after Fit or Y Axis change only the shown copy.
    rec.yAxis = {gain, 0};
    const std::vector<std::uint8_t> bytes = encodeDataFile(rec);
    const fs::path path = folder / name;
    // The bytes are the same whatever the suffix, so a name ending in .CH4 still holds the data
    // file's layout.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Sent straight to the widget, so the dialog's handler has run before this returns; `button` is
// the one that changed and `held` is the state after the event, as Qt reports them.
void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Each test starts with the window open and shown, and the file, settings and review state live in
// a temporary folder of their own.
class LoggerGraphDialog : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    // The QPointer is null once the window has deleted itself on close, and deleting a null
    // pointer does nothing, so a test that closes the window leaves nothing for this to free.
    void TearDown() override { delete dialog_.data(); }

    void open() {
        // The flag is set before the window is built; EnterAndEscapeDoNothing expects it still set
        // afterwards and CloseAndReopen expects closing to clear it.
        review_.flags().loggerOpen = true;
        dialog_ = new CLoggerGraphDlg(review_, settings_);
        // Messages are collected instead of shown, so tests can count them and read their text
        // without a modal box stopping the run.
        dialog_->setMessageSink([this](const QString& m) { messages_ << m; });
        dialog_->show();
        // Lets the first paint run; WindowAndControls expects loggerShown to be set by that paint.
        QApplication::processEvents();
    }
    // The picker hands back this path in place of a file dialog, and the click loads it before
    // returning, so a test can check the list straight after.
    void load(const fs::path& path) {
        dialog_->setFilePicker([path] { return QString::fromStdString(path.string()); });
        dialog_->button(cmd::kLoggerLoad)->click();
    }
    // An empty string for a missing item lets a comparison fail with a readable value instead of
    // touching a null pointer.
    QString cell(int row, int column) const {
        const QTableWidgetItem* item = dialog_->list()->item(row, column);
        return item ? item->text() : QString();
    }

    // Declared before settings_, which is built from its path; members are made in declaration
    // order, so this order is required.
    test::TempDir folder_;
    SettingsFile settings_{folder_.path()};
    LoggerReview review_;
    // A QPointer, so tests can see when the window has deleted itself.
    QPointer<CLoggerGraphDlg> dialog_;
    QStringList messages_;
};

TEST_F(LoggerGraphDialog, WindowAndControls) {
    EXPECT_EQ(dialog_->windowTitle(), "Graph");
    EXPECT_EQ(dialog_->size(), QSize(946, 598));
    EXPECT_FALSE(dialog_->isModal());
    // The window was painted by the processEvents in open(), before any test ran.
    EXPECT_TRUE(review_.flags().loggerShown) << "set by the paint";

    struct Button {
        int id;
        const char* face;
        const char* toolTip;
    };
    // Listed left to right; an empty tool tip means the button must have none.
    const Button buttons[] = {
        {cmd::kLoggerLoad, "Open", "Download"},
        {cmd::kLoggerPrint, "Print", ""},
        {cmd::kLoggerUndoZoom, "Undozoom", "ZoomOut"},
        {cmd::kLoggerAirT, "AirT", ""},
        {cmd::kLoggerIrT, "IRT", ""},
        {cmd::kLoggerAirV, "AirV", ""},
        {cmd::kLoggerFlow, "Flow", ""},
        {cmd::kLoggerCombine, "Combine", ""},
        {cmd::kLoggerYAxis, "Y Axis", ""},
    };
    // Starting below zero lets the first button stand anywhere; each later one must be strictly to
    // the right of the one before, so the table's order is the tool bar's order.
    int lastX = -1;
    for (const Button& b : buttons) {
        QToolButton* button = dialog_->button(b.id);
        ASSERT_NE(button, nullptr) << b.face;
        EXPECT_EQ(button->text(), b.face);
        EXPECT_EQ(button->toolTip(), b.toolTip) << b.face;
        EXPECT_EQ(button->size(), QSize(75, 18)) << b.face;
        EXPECT_GT(button->x(), lastX) << b.face << " is in order";
        lastX = button->x();
    }

    const QTableWidget* list = dialog_->list();
    // Two pixels short of the widest Y labels, which start at x 236.
    EXPECT_EQ(list->geometry(), QRect(6, 28, 228, 568));
    const char* headers[] = {"Set", "Time", "Sampling Rate", "Nums"};
    const int widths[] = {50, 130, 110, 150};
    ASSERT_EQ(list->columnCount(), 4);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(list->horizontalHeaderItem(c)->text(), headers[c]);
        EXPECT_EQ(list->columnWidth(c), widths[c]);
    }
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(list->showGrid());
    // With no zoom there is nothing to scroll; DragZoomReadOutAndUndo expects the bar enabled once
    // a zoom is made.
    EXPECT_EQ(dialog_->scrollBar()->geometry(), QRect(302, 568, 590, 16));
    EXPECT_FALSE(dialog_->scrollBar()->isEnabled());
}

TEST_F(LoggerGraphDialog, TheLoadDialogOffersDataFilesAndCh4Files) {
    QStringList filters;
    QString suffix;
    // The responder gets the modal the click opens; the filters are read and the dialog rejected,
    // so nothing is loaded and the list stays empty.
    test::ModalResponder answer([&](QWidget* modal) {
        auto* fileDialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(fileDialog, nullptr);
        filters = fileDialog->nameFilters();
        suffix = fileDialog->defaultSuffix();
        fileDialog->reject();
    });
    dialog_->button(cmd::kLoggerLoad)->click();
    // Fails if no modal came up, rather than passing on filters that were never read.
    ASSERT_TRUE(answer.responded());
    EXPECT_EQ(filters, (QStringList{"DataLogger Files (*.RavDat)", "*.CH4"}));
    EXPECT_EQ(suffix, "RavDat");
    EXPECT_EQ(dialog_->list()->rowCount(), 0);
}

// File a has no samples and b has one; b is loaded twice, so duplicates are listed as rows of
// their own, numbered 1 to 3 in load order.
TEST_F(LoggerGraphDialog, LoadedFilesAreListedAndTheLastIsShown) {
    const fs::path a = writeDataFile(folder_.path(), "a.RavDat", 0, 1.0f);
    const fs::path b = writeDataFile(folder_.path(), "b.CH4", 1, 2.0f);
    load(a);
    load(b);
    load(b);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
    ASSERT_EQ(dialog_->list()->rowCount(), 3);
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(cell(0, 1), "12/12/25 10:20:30");
    EXPECT_EQ(cell(0, 2), "2sec");
    // Nums is the sample count: 0 for a, 1 for the third row, which is b.
    EXPECT_EQ(cell(0, 3), "0");
    EXPECT_EQ(cell(2, 0), "3");
    EXPECT_EQ(cell(2, 3), "1");
    // The last file loaded is the one shown: b, with one sample.
    EXPECT_EQ(review_.shown().sampleCount(), 1);
    EXPECT_FALSE(review_.flags().recordPending);
}

TEST_F(LoggerGraphDialog, AReadOnlyFileOpens) {
    const fs::path path = writeDataFile(folder_.path(), "locked.RavDat", 5, 1.0f);
    // Read permission only, for everyone: loading must open the file for reading alone.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    load(path);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
    EXPECT_EQ(dialog_->list()->rowCount(), 1);
    EXPECT_EQ(review_.shown().sampleCount(), 5);
}

TEST_F(LoggerGraphDialog, BadFilesAreReportedAndNotListed) {
    const fs::path good = writeDataFile(folder_.path(), "good.RavDat", 4, 1.0f);
    load(good);
    ASSERT_EQ(dialog_->list()->rowCount(), 1);

    const fs::path whole = writeDataFile(folder_.path(), "whole.RavDat", 50, 7.0f);
    const fs::path cut = folder_.path() / "cut.RavDat";
    fs::copy_file(whole, cut);
    // Ten bytes short of the 50-sample file, so the reader runs out of samples and names an early
    // end.
    fs::resize_file(cut, fs::file_size(whole) - 10);
    const fs::path wrong = folder_.path() / "wrong.RavDat";
    // A short text not laid out as a data file, which is refused with a different message from the
    // one for the cut file.
    std::ofstream(wrong) << "\x06VELKOX and more";

    load(cut);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("ends early")) << messages_[0].toStdString();
    load(wrong);
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_EQ(messages_[1], "Invalid Format!");
    // Only the message count is checked, as the text names the file chosen.
    load(folder_.path() / "missing.RavDat");
    EXPECT_EQ(messages_.size(), 3) << "a chosen file that cannot be opened is named";

    EXPECT_EQ(dialog_->list()->rowCount(), 1);
    // Failed loads leave the good file on show: its sample 3 is 1 + 3 = 4.
    EXPECT_EQ(review_.shown().sampleCount(), 4) << "the shown record is untouched";
    EXPECT_EQ(review_.shown().samples[3][AirT], 4.0f);

    // An empty path from the picker is a cancelled choice.
    dialog_->setFilePicker([] { return QString(); });
    dialog_->button(cmd::kLoggerLoad)->click();
    EXPECT_EQ(messages_.size(), 3) << "a cancelled choice says nothing";
}

// File a has 10 samples and gain 20, b 30 samples and gain 50; b, loaded last, is shown when the Y
// Axis dialog opens.
TEST_F(LoggerGraphDialog, PickAndYAxisRestore) {
    load(writeDataFile(folder_.path(), "a.RavDat", 10, 1.0f, 20));
    load(writeDataFile(folder_.path(), "b.RavDat", 30, 5.0f, 50));

    // Y Axis: offset position 3 (-2) and gain position 0 (1).
    test::ModalResponder responder([](QWidget* modal) {
        auto* dialog = qobject_cast<CYAxisDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->offsetList()->setCurrentIndex(3);
        dialog->gainList()->setCurrentIndex(0);
        dialog->accept();
    });
    dialog_->button(cmd::kLoggerYAxis)->click();
    ASSERT_TRUE(responder.responded());
    EXPECT_EQ(review_.shown().yAxis.yGain, 1);
    EXPECT_EQ(review_.shown().yAxis.yOffset, -2);

    // Picking row 1 shows b again with gain 50, so the Y Axis change was made to the shown copy,
    // not to b's listed record.
    dialog_->pickRow(1);
    EXPECT_EQ(review_.shown().yAxis.yGain, 50) << "the row's own axis";
    EXPECT_EQ(review_.shown().yAxis.yOffset, 0);
    dialog_->pickRow(0);
    EXPECT_EQ(review_.shown().sampleCount(), 10);
    EXPECT_EQ(review_.shown().yAxis.yGain, 20);
    // Row 2 does not exist; the shown record stays a's.
    dialog_->pickRow(2);
    EXPECT_EQ(review_.shown().sampleCount(), 10) << "no such row";
}

TEST_F(LoggerGraphDialog, EnterAndEscapeDoNothing) {
    for (const int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(dialog_, &press);
        // Lets any close or deferred deletion the key caused take place before the checks.
        QApplication::processEvents();
        // ASSERT stops the loop here, so a deleted window is never touched by the next key.
        ASSERT_FALSE(dialog_.isNull()) << key;
        EXPECT_TRUE(dialog_->isVisible()) << key;
    }
    EXPECT_TRUE(review_.flags().loggerOpen);
}

TEST_F(LoggerGraphDialog, CloseAndReopen) {
    load(writeDataFile(folder_.path(), "a.RavDat", 10, 1.0f));
    // The Flow choice made before closing is expected back after reopening, while the loaded
    // records are not.
    dialog_->button(cmd::kLoggerFlow)->click();
    dialog_->close();
    // Runs the pending deleteLater, which is what empties the QPointer.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog_.isNull()) << "the window is deleted";
    EXPECT_FALSE(review_.flags().loggerOpen);
    EXPECT_FALSE(review_.flags().loggerShown);
    EXPECT_TRUE(review_.store().empty());

    open();
    EXPECT_EQ(dialog_->list()->rowCount(), 0);
    EXPECT_EQ(review_.show(), (GraphChannels{false, false, false, true}));
    load(writeDataFile(folder_.path(), "b.RavDat", 3, 1.0f));
    // Row numbering starts again at 1 in the new window.
    EXPECT_EQ(cell(0, 0), "1");
}

TEST_F(LoggerGraphDialog, ChannelButtons) {
    struct Case {
        int id;
        GraphChannels shown;
    };
    const Case cases[] = {{cmd::kLoggerAirT, {true, false, false, false}},
                          {cmd::kLoggerIrT, {false, true, false, false}},
                          {cmd::kLoggerAirV, {false, false, true, false}},
                          {cmd::kLoggerFlow, {false, false, false, true}},
                          {cmd::kLoggerCombine, {true, true, true, true}}};
    // Each button sets the whole choice rather than toggling one channel, since one-channel
    // buttons leave exactly their own channel shown whatever was shown before.
    for (const Case& c : cases) {
        dialog_->button(c.id)->click();
        EXPECT_EQ(review_.show(), c.shown) << c.id;
    }
}

TEST_F(LoggerGraphDialog, DragZoomReadOutAndUndo) {
    // 101 samples of values 1 to 101.
    load(writeDataFile(folder_.path(), "a.RavDat", 101, 1.0f));
    QApplication::processEvents();
    // Drag from (462, 100) to (603, 300): samples 25 to 50.
    sendMouse(dialog_, QEvent::MouseButtonPress, {462, 100}, Qt::LeftButton, Qt::LeftButton);
    // The timer runs only while a drag is under way; ADragLeavingThePlotIsCancelled uses its tick
    // to end a drag that leaves the plot.
    EXPECT_TRUE(dialog_->dragCancelTimer().isActive());
    sendMouse(dialog_, QEvent::MouseMove, {603, 300}, Qt::NoButton, Qt::LeftButton);
    sendMouse(dialog_, QEvent::MouseButtonRelease, {603, 300}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(review_.zoom().depth(), 1);
    EXPECT_FALSE(review_.zoom().fullView());
    EXPECT_FALSE(dialog_->dragCancelTimer().isActive()) << "idle once the button is up";
    EXPECT_TRUE(dialog_->scrollBar()->isEnabled());
    // The bar's value is the first shown sample plus one, so 26 for sample 25; its maximum is the
    // sample count, 101.
    EXPECT_EQ(dialog_->scrollBar()->value(), 26) << "sample 25 is shown first";
    EXPECT_EQ(dialog_->scrollBar()->maximum(), 101);

    // Over the plot's left edge the cursor finds sample 25 (value 26).
    sendMouse(dialog_, QEvent::MouseMove, {321, 300}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(review_.zoom().cursorSample(), 25);
    // Sample 25 holds 1 + 25 = 26, shown with one decimal and the file's unit "C"; its time is 25
    // · 2 = 50 seconds after the start.
    EXPECT_EQ(review_.zoom().readout().values[AirT], "26.0C");
    EXPECT_EQ(review_.zoom().readout().time, "10:21:20");

    dialog_->button(cmd::kLoggerUndoZoom)->click();
    EXPECT_TRUE(review_.zoom().fullView());
    EXPECT_FALSE(dialog_->scrollBar()->isEnabled());
}

TEST_F(LoggerGraphDialog, ADragLeavingThePlotIsCancelled) {
    load(writeDataFile(folder_.path(), "a.RavDat", 101, 1.0f));
    QPoint pointer(500, 200);
    // The tick reads the pointer from this lambda, so the test decides where the pointer is
    // without moving a real cursor.
    dialog_->setPointerSource([&pointer] { return pointer; });
    sendMouse(dialog_, QEvent::MouseButtonPress, {462, 100}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(dialog_, QEvent::MouseMove, {500, 200}, Qt::NoButton, Qt::LeftButton);
    // Inside the plot the tick leaves the drag alone; at (900, 600) the next tick ends it and
    // stops the timer.
    dialog_->dragCancelTick();
    EXPECT_TRUE(review_.zoom().dragging());
    pointer = QPoint(900, 600);
    dialog_->dragCancelTick();
    EXPECT_FALSE(review_.zoom().dragging());
    EXPECT_FALSE(dialog_->dragCancelTimer().isActive());
    // A release after the cancel makes no zoom: the view stays whole.
    sendMouse(dialog_, QEvent::MouseButtonRelease, {600, 300}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(review_.zoom().fullView());
}

// The thumb stands where the curve is (sample position - 1 shown first) from
// the zoom on: dragging it moves the curve, arrows and page clicks move
// neither, and Undozoom leaves the bar as it was before the zoom.
TEST_F(LoggerGraphDialog, TheThumbNeverMovesWithoutTheCurve) {
    load(writeDataFile(folder_.path(), "a.RavDat", 101, 1.0f));
    QScrollBar* bar = dialog_->scrollBar();
    // The bar's look before any zoom, for the check after Undozoom.
    const QImage idleBar = bar->grab().toImage();
    sendMouse(dialog_, QEvent::MouseButtonPress, {462, 100}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(dialog_, QEvent::MouseMove, {603, 300}, Qt::NoButton, Qt::LeftButton);
    sendMouse(dialog_, QEvent::MouseButtonRelease, {603, 300}, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(bar->isEnabled());
    // Moving to the plot's left edge puts the cursor on the first sample shown.
    const auto firstShownSample = [this] {
        sendMouse(dialog_, QEvent::MouseMove, {321, 300}, Qt::NoButton, Qt::NoButton);
        return review_.zoom().cursorSample();
    };
    // Every arrow, page and end action must leave both the bar's value and the whole window's
    // picture unchanged.
    const auto clicksMoveNothing = [&](const char* where) {
        const int position = bar->sliderPosition();
        const QImage picture = dialog_->grab().toImage();
        for (const auto action :
             {QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
              QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepSub,
              QAbstractSlider::SliderToMinimum, QAbstractSlider::SliderToMaximum}) {
            bar->triggerAction(action);
            EXPECT_EQ(bar->value(), position) << where << ", action " << action;
            EXPECT_TRUE(dialog_->grab().toImage() == picture) << where << ", action " << action;
        }
    };
    EXPECT_EQ(firstShownSample(), bar->value() - 1) << "after the zoom";
    clicksMoveNothing("after the zoom");

    // A thumb drag of ten steps: the first shown sample must follow it to the bar's new value
    // minus one.
    bar->setSliderPosition(bar->value() + 10);
    EXPECT_EQ(firstShownSample(), bar->value() - 1) << "after a thumb drag";
    clicksMoveNothing("after a thumb drag");

    dialog_->button(cmd::kLoggerUndoZoom)->click();
    EXPECT_TRUE(bar->grab().toImage() == idleBar) << "the old thumb is still shown";
}

// The widest Y labels (-1000.00 and below) start left of the list's template
// edge; the window shows them whole, as the graph paints them.
TEST_F(LoggerGraphDialog, YLabelsAreShownWhole) {
    // Offset -5 with gain 1000: the lines read -5000.00 up to 5000.00.
    load(writeDataFile(folder_.path(), "a.RavDat", 20, 1.0f));
    test::ModalResponder responder([](QWidget* modal) {
        auto* dialog = qobject_cast<CYAxisDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->offsetList()->setCurrentIndex(4);
        dialog->gainList()->setCurrentIndex(9);
        dialog->accept();
    });
    dialog_->button(cmd::kLoggerYAxis)->click();
    ASSERT_TRUE(responder.responded());
    ASSERT_EQ(review_.shown().yAxis.yOffset, -5);
    ASSERT_EQ(review_.shown().yAxis.yGain, 1000);
    // Converted so the window's grab and the painted picture are compared pixel by pixel in one
    // 32-bit format.
    const QImage window = dialog_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& picture = dialog_->picture();
    const LoggerPlotRect plot = review_.layout().plot();
    // The label column: from the widest labels' start (85 left of the plot) to
    // the tick marks.
    const QRect labels(QPoint(static_cast<int>(plot.left) - 85, static_cast<int>(plot.top) - 20),
                       QPoint(static_cast<int>(plot.left) - 4, static_cast<int>(plot.bottom) + 20));
    // Counts pixels in the label column where the window differs from the picture; any count above
    // zero means a widget covers part of a label.
    int hidden = 0;
    for (int y = labels.top(); y <= labels.bottom(); ++y) {
        for (int x = labels.left(); x <= labels.right(); ++x) {
            hidden += window.pixel(x, y) != picture.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(hidden, 0) << "pixels of the Y labels the window covers";
}

TEST_F(LoggerGraphDialog, FitAndStatisticsButtonsFollowTheOthers) {
    const QToolButton* yAxis = dialog_->button(cmd::kLoggerYAxis);
    const QToolButton* fit = dialog_->button(cmd::kLoggerFitYAxis);
    const QToolButton* statistics = dialog_->button(cmd::kLoggerStatistics);
    ASSERT_NE(fit, nullptr);
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(fit->text(), "Fit");
    EXPECT_EQ(statistics->text(), "Statistics");
    EXPECT_GT(fit->x(), yAxis->x());
    EXPECT_GT(statistics->x(), fit->x());
    for (const QToolButton* b : {fit, statistics}) {
        EXPECT_EQ(b->size(), QSize(75, 18)) << b->text().toStdString();
        EXPECT_TRUE(b->isVisible()) << "on the tool bar, not in its overflow";
        // The right edge within the tool bar's width puts both buttons on the bar itself.
        EXPECT_LE(b->geometry().right(), dialog_->toolBar()->width());
    }
}

// 20 samples of 860 to 879 in every channel: far above the file's axis of 0..100.
TEST_F(LoggerGraphDialog, FitSetsTheShownRecordsAxisSoNoCurveLeavesThePlot) {
    // Values 860 to 879 with the file's gain 10 and offset 0 lie above the plot, so each channel
    // is marked by an arrow at the top edge.
    load(writeDataFile(folder_.path(), "a.RavDat", 20, 860.0f));
    QApplication::processEvents();
    const LoggerPlotRect plot = review_.layout().plot();
    const QPoint arrowTip(static_cast<int>(plot.left) + 6, static_cast<int>(plot.top));
    // Before: the five channels' arrows stand in a column at the top edge, AirT's at the edge.
    EXPECT_EQ(dialog_->picture().pixelColor(arrowTip), QColor(255, 0, 0));
    EXPECT_EQ(dialog_->picture().pixelColor(arrowTip + QPoint(0, 4 * kEdgeMarkRowPitch)),
              QColor(0, 255, 0))
        << "CMM's, four pitches in";

    dialog_->button(cmd::kLoggerFitYAxis)->click();
    QApplication::processEvents();
    // Fit chooses gain 100 and offset 0, an axis of 0 to 1000 that holds 860 to 879, for the shown
    // copy only.
    EXPECT_EQ(review_.shown().yAxis, (YAxis{100, 0})) << "860 .. 879 in 0 .. 1000";
    EXPECT_EQ(review_.store().slot(0).yAxis, (YAxis{10, 0})) << "the listed record keeps its own";
    const QImage& after = dialog_->picture();
    // Five pitches from the tip cover all five arrow rows; only plot black or grid grey may
    // remain, so no channel is still marked as off the plot.
    for (int row = 0; row < 5 * kEdgeMarkRowPitch; ++row) {
        const QColor colour = after.pixelColor(arrowTip + QPoint(0, row));
        EXPECT_TRUE(colour == QColor(0, 0, 0) || colour == QColor(80, 80, 80))
            << "plot or grid at row " << row;
    }
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(LoggerGraphDialog, TheYAxisDialogOffersTheFit) {
    load(writeDataFile(folder_.path(), "a.RavDat", 20, 860.0f));
    test::ModalResponder responder([](QWidget* modal) {
        auto* dialog = qobject_cast<CYAxisDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The file has readings on screen, so the dialog's Fit is enabled; clicking it picks
        // positions 6 and 0, which accepting turns into gain 100 and offset 0.
        ASSERT_TRUE(dialog->fitButton()->isEnabled());
        dialog->fitButton()->click();
        EXPECT_EQ(dialog->selection(), (YAxisIndices{6, 0}));
        dialog->accept();
    });
    dialog_->button(cmd::kLoggerYAxis)->click();
    ASSERT_TRUE(responder.responded());
    EXPECT_EQ(review_.shown().yAxis, (YAxis{100, 0}));
}

TEST_F(LoggerGraphDialog, FitWithoutAReadingSaysWhyAndChangesNothing) {
    // -9000 and on: no temperature, velocity or flow is a reading.
    load(writeDataFile(folder_.path(), "a.RavDat", 5, -9000.0f));
    dialog_->button(cmd::kLoggerFitYAxis)->click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], "No shown channel has a reading on screen.");
    // The refused Fit leaves the file's own axis of gain 10.
    EXPECT_EQ(review_.shown().yAxis, (YAxis{10, 0}));

    test::ModalResponder responder([](QWidget* modal) {
        auto* dialog = qobject_cast<CYAxisDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The same reason is given as the disabled button's tool tip.
        EXPECT_FALSE(dialog->fitButton()->isEnabled());
        EXPECT_EQ(dialog->fitButton()->toolTip(), "No shown channel has a reading on screen.");
        dialog->reject();
    });
    dialog_->button(cmd::kLoggerYAxis)->click();
    ASSERT_TRUE(responder.responded());
}

TEST_F(LoggerGraphDialog, KeysFitTheAxisAndOpenTheStatistics) {
    load(writeDataFile(folder_.path(), "a.RavDat", 20, 860.0f));
    dialog_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_));
    dialog_->list()->setFocus(); // where a letter would be a search
    QTest::keyClick(dialog_->list(), Qt::Key_F);
    EXPECT_EQ(review_.shown().yAxis, (YAxis{100, 0}));

    EXPECT_EQ(dialog_->statisticsWindow(), nullptr);
    // Ctrl+T opens the statistics as a window of its own, reached through statisticsWindow().
    QTest::keyClick(dialog_->list(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_NE(dialog_->statisticsWindow(), nullptr);
    EXPECT_TRUE(dialog_->statisticsWindow()->isVisible());
}

TEST_F(LoggerGraphDialog, TheStatisticsFollowTheZoomAndTheChannels) {
    // Samples 1 to 101, two seconds apart.
    load(writeDataFile(folder_.path(), "a.RavDat", 101, 1.0f));
    dialog_->button(cmd::kLoggerStatistics)->click();
    CStatisticsDialog* statistics = dialog_->statisticsWindow();
    ASSERT_NE(statistics, nullptr);
    EXPECT_FALSE(statistics->isModal());
    // 101 samples over (101 − 1) · 2 = 200 seconds, shown as 3 min 20 s.
    EXPECT_EQ(statistics->summary()->text(),
              "Whole recording: 101 samples from 2025-12-12T10:20:30 to 2025-12-12T10:23:50 "
              "(3 min 20 s)");
    ASSERT_EQ(statistics->table()->rowCount(), 5);
    // The mean of 1 to 101 is 51.
    EXPECT_EQ(statistics->table()->item(0, 3)->text(), "51.00") << "AirT's mean";

    // Samples 25 to 50, as DragZoomReadOutAndUndo zooms.
    sendMouse(dialog_, QEvent::MouseButtonPress, {462, 100}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(dialog_, QEvent::MouseMove, {603, 300}, Qt::NoButton, Qt::LeftButton);
    sendMouse(dialog_, QEvent::MouseButtonRelease, {603, 300}, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    // Samples 25 to 50 are 26 samples, 50 and 100 seconds after the start.
    EXPECT_TRUE(statistics->summary()->text().startsWith(
        "Zoomed stretch: 26 samples from 2025-12-12T10:21:20 to 2025-12-12T10:22:10"))
        << statistics->summary()->text().toStdString();
    // The least and the greatest of the zoomed values 26 to 51.
    EXPECT_EQ(statistics->table()->item(0, 2)->text(), "26.0");
    EXPECT_EQ(statistics->table()->item(0, 4)->text(), "51.0");

    dialog_->button(cmd::kLoggerFlow)->click();
    QApplication::processEvents();
    // With Flow shown, the table keeps only the flow rows.
    ASSERT_EQ(statistics->table()->rowCount(), 2) << "CFM and CMM";
    EXPECT_EQ(statistics->table()->item(0, 0)->text(), "CFM");

    dialog_->button(cmd::kLoggerUndoZoom)->click();
    QApplication::processEvents();
    EXPECT_TRUE(statistics->summary()->text().startsWith("Whole recording: 101 samples"));
    statistics->copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), statistics->text());
    // After Undozoom the CMM row has the whole recording again: least 1.0, mean 51.00, greatest
    // 101.0.
    EXPECT_TRUE(statistics->text().contains("CMM\tCMM\t1.0\t51.00\t101.0\t"))
        << statistics->text().toStdString();
}
} // namespace
} // namespace quelm
