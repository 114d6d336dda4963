/*
 * A modeless, fixed-size window for reviewing recorded data files: a tool bar of commands, a list
 * of the loaded records, a graph and a horizontal scroll bar for a zoomed view. The LoggerReview
 * it is given holds the data, zoom, shown channels and Y axis; the window turns clicks, keys and
 * mouse moves into calls on it and repaints. Painting goes through compose, which adds any row the
 * review appended to the list and redraws an off-screen picture. Between composes, cursor lines,
 * drag frames and the readout row are drawn straight onto that picture. A timer runs during a
 * left-button drag to cancel it once the pointer leaves the plot, and an optional statistics
 * window follows what the graph shows.
 */
#include "widgets/logger/logger_graph_dialog.h"

#include "core/formats/data_file.h"
#include "core/formats/file_filter.h"
#include "core/realtime/graph_rules.h"
#include "core/resources/command_ids.h"
#include "core/settings/settings_file.h"
#include "qt/common/dialog_rect_qt.h"
#include "qt/common/filesystem_path_qt.h"
#include "widgets/realtime/scroll_strip_panel.h"
#include "widgets/realtime/statistics_dialog.h"
#include "widgets/realtime/y_axis_dialog.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <filesystem>

namespace quelm {

namespace {

// One tool bar button: the command id also names the widget, so button() can find it.
struct ToolButtonRow {
    CommandId id;
    const char* face;
    const char* toolTip; // nullptr: none
};
// Rows are paired by index with the handlers in buildToolBar, so the two lists must keep the same
// order.
constexpr std::array<ToolButtonRow, 9> kToolButtons = {{
    {cmd::kLoggerLoad, "Open", "Download"},
    {cmd::kLoggerPrint, "Print", nullptr},
    {cmd::kLoggerUndoZoom, "Undozoom", "ZoomOut"},
    {cmd::kLoggerAirT, channelButtonName(ChannelButton::AirT), nullptr},
    {cmd::kLoggerIrT, channelButtonName(ChannelButton::IrT), nullptr},
    {cmd::kLoggerAirV, channelButtonName(ChannelButton::AirV), nullptr},
    {cmd::kLoggerFlow, channelButtonName(ChannelButton::Flow), nullptr},
    {cmd::kLoggerCombine, channelButtonName(ChannelButton::Combine), nullptr},
    {cmd::kLoggerYAxis, "Y Axis", nullptr},
}};
// Open, Print, Undozoom and Y Axis, and a button for each of the graph bar's channel buttons.
constexpr std::size_t kOtherToolButtons = 4;
// Keeps the table in step with the channel buttons: a channel button added without a row here
// fails to compile.
static_assert(kToolButtons.size() == kOtherToolButtons + kChannelButtonCount);
// After them: the Y axis fitted to the curves (key F) and the statistics window (Ctrl+T).
constexpr std::array<ToolButtonRow, 2> kGraphToolButtons = {{
    {cmd::kLoggerFitYAxis, "Fit", "Fit the Y axis to the curves on screen (F)"},
    {cmd::kLoggerStatistics, "Statistics", "Statistics of what the graph shows (Ctrl+T)"},
}};
// Button and tool bar sizes are in pixels, unlike the dialog-unit positions below.
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 18;
constexpr int kToolBarHeight = 23;

struct ColumnRow {
    const char* header;
    int width;
};
// Widths are in pixels and add up to 440.
constexpr std::array<ColumnRow, 4> kColumns = {{
    {"Set", 50},
    {"Time", 130},
    {"Sampling Rate", 110},
    {"Nums", 150},
}};

// Controls of the window, in dialog units.
constexpr int kListX = 3, kListY = 14, kListWidth = 116, kListHeight = 284;
constexpr int kScrollX = 151, kScrollY = 284, kScrollWidth = 295, kScrollHeight = 8;
// Pixels between the list and the widest Y labels.
constexpr int kListLabelGap = 2;

const QString kMessageCaption = QStringLiteral("Quelm");
const QString kStatisticsTitle = QStringLiteral("Statistics of the Graph window");
// These keys are bound as QShortcuts in buildToolBar.
constexpr const char* kFitKey = "F";
constexpr const char* kStatisticsKey = "Ctrl+T";
// The shown record as CSV or JSON: a key, as the tool bar is full.
constexpr const char* kExportKey = "Ctrl+E";

} // namespace

// Title bar with minimise and close but no maximise button, as the size is fixed.
CLoggerGraphDlg::CLoggerGraphDlg(LoggerReview& review, const SettingsFile& settings,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      review_(review), settings_(settings) {
    setWindowTitle(kTitle);
    setModal(false);
    // Closing deletes the window; the view keeps it through a QPointer, which then reads null.
    setAttribute(Qt::WA_DeleteOnClose);
    // paintEvent covers every pixel with the picture, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kClientWidth, kClientHeight);
    // With tracking on, moves arrive without a button held, which the cursor line and readout
    // need.
    setMouseTracking(true);
    painter_.setEdgeMarksShown(true);
    // The pointer, the file picker and the message sink are held as functions that the rest of the
    // class calls instead of Qt directly; these are the on-screen ones.
    pointerSource_ = [this] { return mapFromGlobal(QCursor::pos()); };
    filePicker_ = [this] {
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QString::fromStdString(dialogFilter(kDataFileLoadFilter)));
        dialog.setDefaultSuffix(kDataFileExtension);
        // A cancelled dialog gives an empty path, which loadPath still hands to the review.
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().constFirst()
                   : QString();
    };
    messageSink_ = [this](const QString& message) {
        QMessageBox::warning(this, kMessageCaption, message);
    };

    buildToolBar();
    buildList();
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->setGeometry(dialogUnitRect(kScrollX, kScrollY, kScrollWidth, kScrollHeight));
    resetScrollBar(*scrollBar_);
    // actionTriggered comes before the bar takes its new value, which lets scrollAction set the
    // position that is then applied.
    connect(scrollBar_, &QScrollBar::actionTriggered, this, &CLoggerGraphDlg::scrollAction);

    // The timer runs only from a left press to its release, or until a drag is cancelled.
    dragTimer_.setInterval(kDragCancelTickMs);
    connect(&dragTimer_, &QTimer::timeout, this, &CLoggerGraphDlg::dragCancelTick);
}

CLoggerGraphDlg::~CLoggerGraphDlg() = default;

void CLoggerGraphDlg::buildToolBar() {
    toolBar_ = new QToolBar(this);
    toolBar_->setGeometry(0, 0, kClientWidth, kToolBarHeight);
    toolBar_->setMovable(false);
    toolBar_->setContentsMargins(0, 0, 0, 0);
    // One handler per kToolButtons row, in the same order.
    const std::array<std::function<void()>, kToolButtons.size()> handlers = {
        [this] { load(); },
        [this] { print(); },
        [this] { undoZoom(); },
        [this] { showChannels(ChannelButton::AirT); },
        [this] { showChannels(ChannelButton::IrT); },
        [this] { showChannels(ChannelButton::AirV); },
        [this] { showChannels(ChannelButton::Flow); },
        [this] { showChannels(ChannelButton::Combine); },
        [this] { yAxis(); },
    };
    const auto addButton = [this](const ToolButtonRow& row, const std::function<void()>& handler) {
        // A separator goes before every button but the first, since each added widget becomes an
        // action.
        if (!toolBar_->actions().isEmpty()) {
            toolBar_->addSeparator();
        }
        // A plain button, not an action: only some buttons have a tooltip, and
        // an action would show its face text as one.
        auto* b = new QToolButton(toolBar_);
        b->setText(row.face);
        // The command id as object name is what button() looks up.
        b->setObjectName(QString::number(row.id));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFixedSize(kButtonWidth, kButtonHeight);
        b->setAutoRaise(true);
        if (row.toolTip) {
            b->setToolTip(row.toolTip);
        }
        connect(b, &QToolButton::clicked, this, handler);
        toolBar_->addWidget(b);
    };
    for (std::size_t i = 0; i < kToolButtons.size(); ++i) {
        addButton(kToolButtons[i], handlers[i]);
    }
    // The two graph tools follow the table's buttons, with separators like the rest.
    addButton(kGraphToolButtons[0], [this] { fitYAxis(); });
    // The returned window is not needed here.
    addButton(kGraphToolButtons[1], [this] { static_cast<void>(showStatistics()); });
    // Shortcuts, not key presses: the list would take a letter as a search.
    connect(new QShortcut(QKeySequence(kFitKey), this), &QShortcut::activated, this,
            [this] { fitYAxis(); });
    connect(new QShortcut(QKeySequence(kStatisticsKey), this), &QShortcut::activated, this,
            [this] { static_cast<void>(showStatistics()); });
    connect(new QShortcut(QKeySequence(kExportKey), this), &QShortcut::activated, this,
            [this] { exportShown(); });
}

QToolButton* CLoggerGraphDlg::button(int commandId) const {
    // An id with no button gives null.
    return toolBar_->findChild<QToolButton*>(QString::number(commandId));
}

void CLoggerGraphDlg::buildList() {
    list_ = new QTableWidget(0, static_cast<int>(kColumns.size()), this);
    // At two pixels per dialog unit the list would reach over the first
    // columns of the widest Y labels (the minus of -1000.00), so it stops short.
    QRect place = dialogUnitRect(kListX, kListY, kListWidth, kListHeight);
    const int labelsLeft = yLabelsLeft(loggerPlotRect(kClientWidth, kClientHeight));
    // right() is inclusive: with labels starting at x 240 and a gap of 2, the list ends at 237,
    // leaving 238 and 239 empty. A list already ending further left keeps its place.
    place.setRight(std::min(place.right(), labelsLeft - kListLabelGap - 1));
    list_->setGeometry(place);
    // Whole rows, one at a time, and no editing: the list is only for picking a record.
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(true);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->horizontalHeader()->setHighlightSections(false);
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const int column = static_cast<int>(c);
        list_->setHorizontalHeaderItem(column, new QTableWidgetItem(kColumns[c].header));
        list_->setColumnWidth(column, kColumns[c].width);
    }
    // A double click anywhere in a row picks that row's record.
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { pickRow(row); });
}

// invalidate schedules a paint, while invalidateAndUpdate below uses repaint, which paints before
// returning.
void CLoggerGraphDlg::invalidate() {
    composeNeeded_ = true;
    update();
}

void CLoggerGraphDlg::invalidateAndUpdate() {
    composeNeeded_ = true;
    repaint();
}

// Zoom and bar are reset together, so the bar is not left enabled for a view that is no longer
// zoomed.
void CLoggerGraphDlg::resetZoomAndScrollBar() {
    review_.zoom().reset();
    resetScrollBar(*scrollBar_);
}

void CLoggerGraphDlg::compose() {
    review_.flags().loggerShown = true;
    // The picture is remade only when its size differs from the window's, which the fixed size
    // limits to the first compose.
    if (picture_.size() != size()) {
        picture_ = QImage(size(), QImage::Format_RGB32);
    }
    // At most one appended row is taken per compose. When the review reports a restart, the list
    // is emptied before that row goes in.
    if (const auto appended = review_.appendPending()) {
        if (appended->restarted) {
            list_->setRowCount(0);
        }
        const LoggerRowTexts texts = review_.store().rowTexts(appended->row);
        // The row goes in at the index the review gives and is then filled, one column per text
        // from the store.
        list_->insertRow(appended->row);
        for (std::size_t c = 0; c < texts.size(); ++c) {
            list_->setItem(appended->row, static_cast<int>(c),
                           new QTableWidgetItem(QString::fromStdString(texts[c])));
        }
    }
    QPainter p(&picture_);
    // Besides drawing, the painter reports whether the view is zoomed and where the scroll bar
    // should stand.
    const LoggerPaintResult result =
        painter_.paint(p, picture_.size(), review_.shown(), review_.store().empty(), review_.show(),
                       review_.zoom(), review_.layout());
    if (result.zoomed) {
        // Enabled while zoomed so the shifted curve can be reached; every
        // zoom reset disables it again.
        scrollBar_->setRange(0, result.scrollMaximum);
        // Without a position from the painter, the bar keeps the one it has.
        if (result.scrollPosition) {
            scrollBar_->setValue(*result.scrollPosition);
        }
        scrollBar_->setEnabled(true);
    }
    // The flag is cleared only after painting, and then the statistics window is brought in line
    // with the new picture.
    review_.paintDone();
    composeNeeded_ = false;
    refreshStatistics();
}

void CLoggerGraphDlg::paintEvent(QPaintEvent*) {
    // A size change forces a compose even without invalidate, as the old picture would not fit the
    // window.
    if (composeNeeded_ || picture_.size() != size()) {
        compose();
    }
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void CLoggerGraphDlg::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // position() is floating-point; the zoom takes whole pixels.
    const QPoint pos = event->position().toPoint();
    review_.zoom().buttonDown({pos.x(), pos.y()}, review_.layout().plot());
    dragTimer_.start();
}

void CLoggerGraphDlg::mouseMoveEvent(QMouseEvent* event) {
    QDialog::mouseMoveEvent(event);
    // Nothing is drawn without data, or before a first compose has made the picture.
    if (review_.store().empty() || picture_.isNull()) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    LoggerZoom& zoom = review_.zoom();
    const LoggerPlotRect& plot = review_.layout().plot();
    QPainter p(&picture_);
    // The cursor line at removeAt is toggled off before the line at drawAt is toggled on; drag
    // frames are handled the same way below.
    if (const auto line = zoom.moveCursor(pos.x(), review_.layout())) {
        if (line->removeAt) {
            LoggerGraphPainter::toggleCursorLine(p, *line->removeAt, plot);
        }
        LoggerGraphPainter::toggleCursorLine(p, line->drawAt, plot);
    }
    if (const auto frame = zoom.dragTo({pos.x(), pos.y()}, plot)) {
        LoggerGraphPainter::toggleDragFrame(p, frame->remove);
        LoggerGraphPainter::toggleDragFrame(p, frame->draw);
    }
    // The readout row is redrawn only when the zoom reports a new readout for the shown data.
    if (zoom.takeReadout(review_.shown())) {
        painter_.drawReadoutRow(p, zoom.readout(), review_.show(), plot);
    }
    // update only shows the changed picture: composeNeeded_ stays false, so the marks are not
    // painted over.
    update();
}

void CLoggerGraphDlg::mouseReleaseEvent(QMouseEvent* event) {
    QDialog::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Without a drag its ticks do nothing; no need to wake up a hundred times a second.
    dragTimer_.stop();
    const QPoint pos = event->position().toPoint();
    const auto up =
        review_.zoom().buttonUp({pos.x(), pos.y()}, review_.layout(), review_.store().empty());
    // A drag frame still on the picture is toggled off, even when nothing else changes.
    if (up.removeFrame && !picture_.isNull()) {
        QPainter p(&picture_);
        LoggerGraphPainter::toggleDragFrame(p, *up.removeFrame);
        update();
    }
    // up.repaint asks for a full compose, painted at once.
    if (up.repaint) {
        invalidateAndUpdate();
    }
}

// Reads the pointer itself instead of waiting for a move event. Once the zoom cancels the drag
// outside the plot, the picture is recomposed and the timer stops.
void CLoggerGraphDlg::dragCancelTick() {
    const QPoint pos = pointerSource_();
    if (review_.zoom().cancelDragOutside({pos.x(), pos.y()}, review_.layout().plot())) {
        invalidateAndUpdate();
        dragTimer_.stop();
    }
}

void CLoggerGraphDlg::scrollAction(int action) {
    // SliderNoAction carries no move.
    if (action == QAbstractSlider::SliderNoAction) {
        return;
    }
    // Thumb tracking and stepping are told apart for the zoom. The zoom returns the position to
    // use, which replaces the one the action computed.
    const bool thumbTrack = action == QAbstractSlider::SliderMove;
    // Moving the slider position here is what the bar then takes as its value.
    scrollBar_->setSliderPosition(review_.zoom().scroll(thumbTrack, scrollBar_->sliderPosition()));
    invalidateAndUpdate();
}

void CLoggerGraphDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Neither closes the window nor presses a default button.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CLoggerGraphDlg::closeEvent(QCloseEvent* event) {
    // Closing clears the review and the zoom, so a window opened again starts from the full view.
    // The event is accepted, and WA_DeleteOnClose then deletes the window.
    review_.close();
    resetZoomAndScrollBar();
    dragTimer_.stop();
    event->accept();
    // closed() is emitted only after the state has been reset.
    emit closed();
}

void CLoggerGraphDlg::load() {
    // A refused beginLoad ends here, before any file dialog opens.
    if (!review_.beginLoad()) {
        return;
    }
    resetScrollBar(*scrollBar_);
    loadPath(filePicker_());
}

void CLoggerGraphDlg::loadPath(const QString& path) {
    if (!review_.beginLoad()) {
        return;
    }
    resetScrollBar(*scrollBar_);
    // An empty path from a cancelled picker goes to the review as well.
    const Status loaded = review_.load(toFilesystemPath(path));
    if (!loaded) {
        // A failed load is told through messageSink_, and the graph is still recomposed.
        messageSink_(QString::fromStdString(loaded.reason()));
    }
    // Composed at once, so each of several files loaded in a row joins the list.
    compose();
    update();
    // fileLoaded is emitted only for a load that succeeded with a non-empty path.
    if (loaded && !path.isEmpty()) {
        emit fileLoaded(path);
    }
}

void CLoggerGraphDlg::print() {
    // Without a print command set, Print does nothing.
    if (printCommand_) {
        printCommand_();
    }
}

void CLoggerGraphDlg::exportShown() {
    // Ctrl+E does nothing unless an export command is set and the review shows a file.
    if (exportCommand_ && review_.showsFile()) {
        exportCommand_();
    }
}

void CLoggerGraphDlg::undoZoom() {
    // Only an undo the zoom carried out resets the bar and repaints.
    if (review_.zoom().undoZoom()) {
        resetScrollBar(*scrollBar_);
        invalidateAndUpdate();
    }
}

void CLoggerGraphDlg::showChannels(ChannelButton command) {
    // A channel press only schedules a paint.
    review_.show().press(command);
    invalidate();
}

void CLoggerGraphDlg::yAxis() {
    // The dialog starts from the Y axis indices in the settings and offers the review's fit. Its
    // selection is applied only on OK.
    CYAxisDialog dialog(readYAxisIndices(settings_), this);
    dialog.offerFit(review_.yAxisFit());
    if (dialog.exec() == QDialog::Accepted) {
        review_.applyYAxis(dialog.selection());
        invalidate();
    }
}

void CLoggerGraphDlg::fitYAxis() {
    // With no data, Fit does nothing, not even a message.
    if (review_.store().empty()) {
        return;
    }
    const Result<YAxisIndices> fit = review_.yAxisFit();
    // When no axis fits, the reason goes to messageSink_ and the axis stays as it is.
    if (!fit) {
        messageSink_(QString::fromStdString(fit.status().reason()));
        return;
    }
    review_.applyYAxis(fit.value());
    invalidate();
}

CStatisticsDialog* CLoggerGraphDlg::statisticsWindow() const {
    return statistics_.data();
}

CStatisticsDialog* CLoggerGraphDlg::showStatistics() {
    // Only one statistics window is made: it is filled when first made and afterwards only brought
    // to the front. Closing deletes it (WA_DeleteOnClose), after which the next call makes a new
    // one.
    if (!statistics_) {
        statistics_ = new CStatisticsDialog(kStatisticsTitle, this);
        statistics_->setAttribute(Qt::WA_DeleteOnClose);
        refreshStatistics();
    }
    statistics_->show();
    statistics_->raise();
    statistics_->activateWindow();
    return statistics_;
}

void CLoggerGraphDlg::refreshStatistics() {
    if (statistics_) {
        // The table is marked as a partial scope while the view is zoomed, and as the whole record
        // in the full view.
        statistics_->showStatistics(
            withScope(statisticsTable(review_.visibleStatistics(), review_.show()),
                      !review_.zoom().fullView()));
    }
}

void CLoggerGraphDlg::pickRow(int row) {
    // Only a pick the review accepts resets the bar and schedules a paint.
    if (review_.pick(row)) {
        resetScrollBar(*scrollBar_);
        invalidate();
    }
}

} // namespace quelm
