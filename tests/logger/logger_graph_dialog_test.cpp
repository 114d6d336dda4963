// The "Graph" window: its controls, loading, the list pick, the Y Axis
// command, keys, mouse zoom and read-out, and closing.

#include "core/formats/data_file.h"
#include "core/resources/command_ids.h"
#include "core/settings/settings_file.h"
#include "support/modal_dialog_responder.h"
#include "support/temp_dir.h"
#include "widgets/logger/logger_graph_dialog.h"
#include "widgets/realtime/y_axis_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>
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
    Recording rec;
    for (int s = 0; s < count; ++s) {
        const float v = base + static_cast<float>(s);
        rec.samples.push_back({v, v, v, v, v});
    }
    rec.start = recordingStartAt(1765534830); // 2025-12-12 10:20:30 UTC
    rec.sampleRate = 2;
    rec.units.tempUnitText = "C";
    rec.units.velocityUnitText = "m/s";
    rec.yAxis = {gain, 0};
    const std::vector<std::uint8_t> bytes = encodeDataFile(rec);
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

class LoggerGraphDialog : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void TearDown() override { delete dialog_.data(); }

    void open() {
        review_.flags().loggerOpen = true;
        dialog_ = new CLoggerGraphDlg(review_, settings_);
        dialog_->setMessageSink([this](const QString& m) { messages_ << m; });
        dialog_->show();
        QApplication::processEvents();
    }
    void load(const fs::path& path) {
        dialog_->setFilePicker([path] { return QString::fromStdString(path.string()); });
        dialog_->button(cmd::kLoggerLoad)->click();
    }
    QString cell(int row, int column) const {
        const QTableWidgetItem* item = dialog_->list()->item(row, column);
        return item ? item->text() : QString();
    }

    test::TempDir folder_;
    SettingsFile settings_{folder_.path()};
    LoggerReview review_;
    QPointer<CLoggerGraphDlg> dialog_;
    QStringList messages_;
};

TEST_F(LoggerGraphDialog, WindowAndControls) {
    EXPECT_EQ(dialog_->windowTitle(), "Graph");
    EXPECT_EQ(dialog_->size(), QSize(946, 598));
    EXPECT_FALSE(dialog_->isModal());
    EXPECT_TRUE(review_.flags().loggerShown) << "set by the paint";

    struct Button {
        int id;
        const char* face;
        const char* toolTip;
    };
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
    EXPECT_EQ(dialog_->scrollBar()->geometry(), QRect(302, 568, 590, 16));
    EXPECT_FALSE(dialog_->scrollBar()->isEnabled());
}

TEST_F(LoggerGraphDialog, TheLoadDialogOffersDataFilesAndCh4Files) {
    QStringList filters;
    QString suffix;
    test::ModalResponder answer([&](QWidget* modal) {
        auto* fileDialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(fileDialog, nullptr);
        filters = fileDialog->nameFilters();
        suffix = fileDialog->defaultSuffix();
        fileDialog->reject();
    });
    dialog_->button(cmd::kLoggerLoad)->click();
    ASSERT_TRUE(answer.responded());
    EXPECT_EQ(filters, (QStringList{"DataLogger Files (*.RavDat)", "*.CH4"}));
    EXPECT_EQ(suffix, "RavDat");
    EXPECT_EQ(dialog_->list()->rowCount(), 0);
}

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
    EXPECT_EQ(cell(0, 3), "0");
    EXPECT_EQ(cell(2, 0), "3");
    EXPECT_EQ(cell(2, 3), "1");
    EXPECT_EQ(review_.shown().sampleCount(), 1);
    EXPECT_FALSE(review_.flags().recordPending);
}

TEST_F(LoggerGraphDialog, AReadOnlyFileOpens) {
    const fs::path path = writeDataFile(folder_.path(), "locked.RavDat", 5, 1.0f);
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
    fs::resize_file(cut, fs::file_size(whole) - 10);
    const fs::path wrong = folder_.path() / "wrong.RavDat";
    std::ofstream(wrong) << "\x06VELKOX and more";

    load(cut);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("ends early")) << messages_[0].toStdString();
    load(wrong);
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_EQ(messages_[1], "Invalid Format!");
    load(folder_.path() / "missing.RavDat");
    EXPECT_EQ(messages_.size(), 3) << "a chosen file that cannot be opened is named";

    EXPECT_EQ(dialog_->list()->rowCount(), 1);
    EXPECT_EQ(review_.shown().sampleCount(), 4) << "the shown record is untouched";
    EXPECT_EQ(review_.shown().samples[3][AirT], 4.0f);

    dialog_->setFilePicker([] { return QString(); });
    dialog_->button(cmd::kLoggerLoad)->click();
    EXPECT_EQ(messages_.size(), 3) << "a cancelled choice says nothing";
}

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

    dialog_->pickRow(1);
    EXPECT_EQ(review_.shown().yAxis.yGain, 50) << "the row's own axis";
    EXPECT_EQ(review_.shown().yAxis.yOffset, 0);
    dialog_->pickRow(0);
    EXPECT_EQ(review_.shown().sampleCount(), 10);
    EXPECT_EQ(review_.shown().yAxis.yGain, 20);
    dialog_->pickRow(2);
    EXPECT_EQ(review_.shown().sampleCount(), 10) << "no such row";
}

TEST_F(LoggerGraphDialog, EnterAndEscapeDoNothing) {
    for (const int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(dialog_, &press);
        QApplication::processEvents();
        ASSERT_FALSE(dialog_.isNull()) << key;
        EXPECT_TRUE(dialog_->isVisible()) << key;
    }
    EXPECT_TRUE(review_.flags().loggerOpen);
}

TEST_F(LoggerGraphDialog, CloseAndReopen) {
    load(writeDataFile(folder_.path(), "a.RavDat", 10, 1.0f));
    dialog_->button(cmd::kLoggerFlow)->click();
    dialog_->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog_.isNull()) << "the window is deleted";
    EXPECT_FALSE(review_.flags().loggerOpen);
    EXPECT_FALSE(review_.flags().loggerShown);
    EXPECT_TRUE(review_.store().empty());

    open();
    EXPECT_EQ(dialog_->list()->rowCount(), 0);
    EXPECT_EQ(review_.show(), (GraphChannels{false, false, false, true}));
    load(writeDataFile(folder_.path(), "b.RavDat", 3, 1.0f));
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
    for (const Case& c : cases) {
        dialog_->button(c.id)->click();
        EXPECT_EQ(review_.show(), c.shown) << c.id;
    }
}

TEST_F(LoggerGraphDialog, DragZoomReadOutAndUndo) {
    load(writeDataFile(folder_.path(), "a.RavDat", 101, 1.0f));
    QApplication::processEvents();
    // Drag from (462, 100) to (603, 300): samples 25 to 50.
    sendMouse(dialog_, QEvent::MouseButtonPress, {462, 100}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(dialog_->dragCancelTimer().isActive());
    sendMouse(dialog_, QEvent::MouseMove, {603, 300}, Qt::NoButton, Qt::LeftButton);
    sendMouse(dialog_, QEvent::MouseButtonRelease, {603, 300}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(review_.zoom().depth(), 1);
    EXPECT_FALSE(review_.zoom().fullView());
    EXPECT_FALSE(dialog_->dragCancelTimer().isActive()) << "idle once the button is up";
    EXPECT_TRUE(dialog_->scrollBar()->isEnabled());
    EXPECT_EQ(dialog_->scrollBar()->value(), 26) << "sample 25 is shown first";
    EXPECT_EQ(dialog_->scrollBar()->maximum(), 101);

    // Over the plot's left edge the cursor finds sample 25 (value 26).
    sendMouse(dialog_, QEvent::MouseMove, {321, 300}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(review_.zoom().cursorSample(), 25);
    EXPECT_EQ(review_.zoom().readout().values[AirT], "26.0C");
    EXPECT_EQ(review_.zoom().readout().time, "10:21:20");

    dialog_->button(cmd::kLoggerUndoZoom)->click();
    EXPECT_TRUE(review_.zoom().fullView());
    EXPECT_FALSE(dialog_->scrollBar()->isEnabled());
}

TEST_F(LoggerGraphDialog, ADragLeavingThePlotIsCancelled) {
    load(writeDataFile(folder_.path(), "a.RavDat", 101, 1.0f));
    QPoint pointer(500, 200);
    dialog_->setPointerSource([&pointer] { return pointer; });
    sendMouse(dialog_, QEvent::MouseButtonPress, {462, 100}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(dialog_, QEvent::MouseMove, {500, 200}, Qt::NoButton, Qt::LeftButton);
    dialog_->dragCancelTick();
    EXPECT_TRUE(review_.zoom().dragging());
    pointer = QPoint(900, 600);
    dialog_->dragCancelTick();
    EXPECT_FALSE(review_.zoom().dragging());
    EXPECT_FALSE(dialog_->dragCancelTimer().isActive());
    sendMouse(dialog_, QEvent::MouseButtonRelease, {600, 300}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(review_.zoom().fullView());
}

// The thumb stands where the curve is (sample position - 1 shown first) from
// the zoom on: dragging it moves the curve, arrows and page clicks move
// neither, and Undozoom leaves the bar as it was before the zoom.
TEST_F(LoggerGraphDialog, TheThumbNeverMovesWithoutTheCurve) {
    load(writeDataFile(folder_.path(), "a.RavDat", 101, 1.0f));
    QScrollBar* bar = dialog_->scrollBar();
    const QImage idleBar = bar->grab().toImage();
    sendMouse(dialog_, QEvent::MouseButtonPress, {462, 100}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(dialog_, QEvent::MouseMove, {603, 300}, Qt::NoButton, Qt::LeftButton);
    sendMouse(dialog_, QEvent::MouseButtonRelease, {603, 300}, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(bar->isEnabled());
    const auto firstShownSample = [this] {
        sendMouse(dialog_, QEvent::MouseMove, {321, 300}, Qt::NoButton, Qt::NoButton);
        return review_.zoom().cursorSample();
    };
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
    const QImage window = dialog_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& picture = dialog_->picture();
    const LoggerPlotRect plot = review_.layout().plot();
    // The label column: from the widest labels' start (85 left of the plot) to
    // the tick marks.
    const QRect labels(QPoint(static_cast<int>(plot.left) - 85, static_cast<int>(plot.top) - 20),
                       QPoint(static_cast<int>(plot.left) - 4, static_cast<int>(plot.bottom) + 20));
    int hidden = 0;
    for (int y = labels.top(); y <= labels.bottom(); ++y) {
        for (int x = labels.left(); x <= labels.right(); ++x) {
            hidden += window.pixel(x, y) != picture.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(hidden, 0) << "pixels of the Y labels the window covers";
}

} // namespace
} // namespace quelm
