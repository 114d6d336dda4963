/*
 * Keeps an image of the live graph and brings it up to date in the cheapest way the last state
 * allows. invalidate() marks the image stale and queues one zero-delay refresh. render() then lays
 * the graph out and does one of three things: it drops the image when there are no samples,
 * redraws only the newly appended columns and the cursor-line columns, or redraws the whole graph.
 * paint() copies the exposed part of the image to the host. Mouse moves, the scroll bar and the
 * drag-cancel timer mark the image directly or call invalidate(). The image's area, plot, append
 * key and sample count must stay consistent across all these paths.
 */
#include "widgets/realtime/live_graph_view_qt.h"

#include "core/common/value_format.h"
#include "core/realtime/graph_rules.h"
#include "widgets/realtime/scroll_strip_panel.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <array>

namespace quelm {

namespace {
// QPointF::toPoint rounds to the nearest pixel, so the graph always gets whole host coordinates.
IntPoint pointOf(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

// Builds the QRect from the rectangle's left and top and its width() and height().
QRect toQRect(const PlotRect& r) {
    return {r.left, r.top, r.width(), r.height()};
}
} // namespace

// store_ is bound here so that the pointer read-out can later look up sample times and values.
// Parenting to the host ties this object's lifetime to the widget.
LiveGraphView::LiveGraphView(QWidget& host, RecordingControl& recording,
                             const DisplayUnitState& meterUnits, const GraphChannels& channels,
                             const YScale& yScale)
    : QObject(&host), host_(host), store_(recording.store()),
      graph_(recording, meterUnits, channels, yScale) {
    // Without mouse tracking, mouseMoved would arrive only while a button is held, and the cursor
    // line and read-out would not follow a free pointer.
    host_.setMouseTracking(true);
    painter_.setEdgeMarksShown(true);
    // The timer is only configured here; mousePressed starts it once buttonDown reports a drag.
    dragCancelTimer_.setInterval(kDragCancelTickMs);
    connect(&dragCancelTimer_, &QTimer::timeout, this, &LiveGraphView::dragCancelTick);
}

// The panel heights feed plotRect(), so every cached layout is out of date.
void LiveGraphView::setPanelHeights(int upper, int lower) {
    upperHeight_ = upper;
    lowerHeight_ = lower;
    invalidate();
}

// Clearing picturePlot_ makes the next renderWhole fill the image clear. Clearing pictureKey_
// stops renderAppended from patching an image drawn with the old look.
void LiveGraphView::setLook(const LiveGraphLook& look) {
    look_ = look;
    picturePlot_.reset();
    pictureKey_.reset();
    invalidate();
}

// A null bar leaves scrollBar_ null, and syncScrollBar then does nothing.
void LiveGraphView::setScrollBar(QScrollBar* bar) {
    scrollBar_ = bar;
    if (bar) {
        connect(bar, &QScrollBar::actionTriggered, this, &LiveGraphView::scrollAction);
    }
}

PlotRect LiveGraphView::plotRect() const {
    return livePlotRect(host_.width(), host_.height(), upperHeight_, lowerHeight_);
}

// For example, three changes in one event-loop turn queue one timer and render once. If a paint
// already refreshed in between, stale_ is false and the queued call does nothing.
void LiveGraphView::invalidate() {
    stale_ = true;
    // Several changes in one turn of the event loop make one picture.
    if (!refreshQueued_) {
        refreshQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            refreshQueued_ = false;
            if (stale_) {
                refreshPicture();
            }
        });
    }
}

// While a drag frame is shown the commit is not drawn. The sample appears at the next invalidate,
// such as the one mouseReleased makes.
void LiveGraphView::sampleCommitted() {
    if (!graph_.dragShown()) {
        invalidate();
    }
}

// The bar is reset at once, while the graph itself redraws only when the queued refresh runs.
void LiveGraphView::undoZoom() {
    graph_.undoZoom();
    if (scrollBar_) {
        resetScrollBar(*scrollBar_);
    }
    invalidate();
    emit zoomChanged();
}

// rendered() is emitted even when render() reports no changed pixels.
void LiveGraphView::refreshPicture() {
    const QRegion changed = render();
    if (!changed.isEmpty()) {
        host_.update(changed);
    }
    emit rendered();
}

// Returns the host region whose pixels may differ from the last paint.
QRegion LiveGraphView::render() {
    const QSize size = host_.size();
    const PlotRect plot = plotRect();
    const QRect area = liveGraphPictureRect(plot, look_.viewTop, size);
    // What the graph drew before lies inside the same area, or anywhere in the host.
    const QRect before = area == renderedArea_ ? area : QRect(QPoint(0, 0), size);
    renderedArea_ = area;
    // The cursor line the picture carries, which this layout keeps or takes away.
    const std::optional<int> markX =
        graph_.cursorFresh() ? std::nullopt : std::optional<int>(graph_.cursorX());
    const LiveGraphFrame& frame = graph_.layout(plot);
    QRegion changed = before;
    // With no samples the image is dropped and `before` stays the changed region, so the old
    // drawing is repainted away by paintWithoutPicture.
    if (frame.sampleCount == 0 || area.isEmpty()) {
        picture_ = QImage();
        picturePlot_.reset();
        pictureKey_.reset();
    } else if (const auto appended = renderAppended(area, markX)) {
        changed = *appended;
    } else {
        changed = renderWhole(plot, area, before);
    }
    // A drag frame on the image leaves no key, so the next commit cannot patch over the frame and
    // instead redraws everything.
    pictureKey_ = graph_.dragFrame() ? std::nullopt : graph_.appendKey();
    pictureSamples_ = frame.sampleCount;
    // The line is stored in host coordinates: a cursorLineX of 30 with plot.left 50 becomes 80.
    drawnLineX_ =
        frame.cursorLineX ? std::optional<int>(plot.left + *frame.cursorLineX) : std::nullopt;
    stale_ = false;
    // The scroll bar range and position come from the frame just laid out, so this must follow
    // layout().
    syncScrollBar();
    // showReadout skips the signal when the blank texts are already shown.
    if (frame.blankReadout) {
        showReadout(QString::fromLatin1(fmt::kCursorTimeBlank),
                    QString::fromStdString(fmt::cursorValuesBlank()));
    }
    return changed;
}

// Returns nothing when only a whole redraw can make the image right. The caller then uses
// renderWhole.
std::optional<QRegion> LiveGraphView::renderAppended(const QRect& area, std::optional<int> markX) {
    const LiveGraphFrame& frame = graph_.frame();
    const PlotRect& plot = frame.plot;
    // The two columns that may hold a cursor line: the pointer's mark and the line the last render
    // drew. If both are at the same x, that column is drawn once.
    std::array<std::optional<int>, 2> lines = {markX, drawnLineX_};
    if (lines[1] == lines[0]) {
        lines[1].reset();
    }
    // The plot spans left up to but not including right. With left 50 and right 450, a line at 450
    // forces a whole redraw.
    const bool lineOffPlot = std::any_of(lines.begin(), lines.end(), [&](std::optional<int> x) {
        return x && (*x < plot.left || *x >= plot.right);
    });
    // Patching needs the image of the same area and the same key, with no drop in sample count and
    // every line column inside the plot.
    if (picture_.isNull() || pictureArea_ != area || !pictureKey_ ||
        pictureKey_ != graph_.appendKey() || frame.sampleCount < pictureSamples_ || lineOffPlot) {
        return std::nullopt;
    }
    QRegion changed;
    QPainter p;
    beginOnPicture(p);
    // Equal counts redraw only the line columns. For example, a picture of 100 samples and a frame
    // of 103 draws the columns appendedColumns(100) gives.
    if (frame.sampleCount > pictureSamples_) {
        const QRect columns = toQRect(graph_.appendedColumns(pictureSamples_));
        painter_.drawPlotPart(p, frame, columns);
        changed += columns;
    }
    // Redrawing a one-pixel column repaints that column from the frame, taking away a stale mark
    // or restoring the kept line.
    for (const std::optional<int> x : lines) {
        if (x) {
            const QRect column(*x, plot.top, 1, plot.height());
            painter_.drawPlotPart(p, frame, column);
            changed += column;
        }
    }
    return changed;
}

// The samePlace test runs before the image may be replaced below, so it describes the image as it
// was.
QRect LiveGraphView::renderWhole(const PlotRect& plot, const QRect& area, const QRect& before) {
    const bool samePlace = !picture_.isNull() && pictureArea_ == area && picturePlot_ == plot;
    // A new area needs a new image of that size. Clearing picturePlot_ makes the fill below run on
    // it.
    if (picture_.isNull() || pictureArea_ != area) {
        picture_ = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        pictureArea_ = area;
        picturePlot_.reset();
    }
    // Each paint covers the same places again; only a new plot leaves places
    // that must turn clear.
    if (picturePlot_ != plot) {
        picture_.fill(Qt::transparent);
        picturePlot_ = plot;
    }
    QPainter p;
    beginOnPicture(p);
    painter_.draw(p, graph_.frame(), look_);
    // A drag under way keeps its frame on the fresh picture, so the next move
    // removes exactly what is shown.
    if (const auto frame = graph_.dragFrame()) {
        drawDragFrame(p, *frame, plot);
    }
    // The same image in the same place changed only where the graph paints. Otherwise the caller's
    // `before` region covers wherever the old drawing may have been.
    return samePlace ? liveGraphPaintedRegion(plot, look_.viewTop).boundingRect() & area : before;
}

// Zoomed frames set the range and, when the frame gives one, the position. Otherwise the bar is
// disabled at position 0.
void LiveGraphView::syncScrollBar() {
    if (!scrollBar_) {
        return;
    }
    const LiveGraphFrame& f = graph_.frame();
    if (!f.zoomed) {
        resetScrollBar(*scrollBar_);
        return;
    }
    // Blocks the bar's signals while range and value are set from the frame, so the bar does not
    // report these changes as the user's.
    const QSignalBlocker block(scrollBar_);
    scrollBar_->setRange(0, f.scrollMaximum);
    if (f.scrollPosition) {
        scrollBar_->setValue(*f.scrollPosition);
    }
    scrollBar_->setEnabled(true);
}

// actionTriggered arrives before Qt applies the action's value, so the position set here is the
// one the bar keeps. A dragged thumb goes through trackThumb; every other action takes the graph's
// position.
void LiveGraphView::scrollAction(int action) {
    // Setting the position back must not come round again as a new action.
    const QSignalBlocker block(scrollBar_);
    if (action == QAbstractSlider::SliderMove) {
        scrollBar_->setSliderPosition(graph_.trackThumb(scrollBar_->sliderPosition()));
    } else {
        scrollBar_->setSliderPosition(graph_.scrollBarPosition());
    }
    invalidate();
}

void LiveGraphView::paint(QPainter& painter, const QRect& exposed) {
    // Also rerenders when the host's size or layout moved the picture area since the last render,
    // for example after a resize.
    if (stale_ || renderedArea_ != liveGraphPictureRect(plotRect(), look_.viewTop, host_.size())) {
        refreshPicture();
    }
    if (picture_.isNull()) {
        paintWithoutPicture(painter, exposed);
        return;
    }
    const QRect part = exposed & pictureArea_;
    // The source rectangle is in image coordinates. With pictureArea_ at (10,20), an exposed part
    // at (15,25) reads from image point (5,5).
    painter.drawImage(part, picture_, part.translated(-pictureArea_.topLeft()));
}

// Draws the frame into a scratch image the size of the exposed part, shifted so that host
// coordinates land in it. Nothing is kept between paints.
void LiveGraphView::paintWithoutPicture(QPainter& painter, const QRect& exposed) {
    const QRect part = exposed & renderedArea_;
    if (part.isEmpty()) {
        return;
    }
    QImage scratch(part.size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter p(&scratch);
        p.translate(-part.topLeft());
        painter_.draw(p, graph_.frame(), look_);
    }
    painter.drawImage(part.topLeft(), scratch);
}

// The painter must not be active yet. It ends when the caller's QPainter is destroyed, and the
// translation lets callers draw in host coordinates.
void LiveGraphView::beginOnPicture(QPainter& painter) {
    painter.begin(&picture_);
    painter.translate(-pictureArea_.topLeft());
}

// Only the left button can begin a drag, and the cancel timer runs only when buttonDown reports
// that one began.
void LiveGraphView::mousePressed(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (graph_.buttonDown(pointOf(event))) {
        dragCancelTimer_.start();
    }
}

void LiveGraphView::mouseMoved(QMouseEvent* event) {
    if (stale_) {
        // Marks go onto the picture the screen shows; bring it up to date first.
        refreshPicture();
    }
    const PointerMove move = graph_.pointerMoved(pointOf(event));
    // With no picture there is nothing to mark. The move has still gone to the graph, so its state
    // follows the pointer.
    if (!move.handled || picture_.isNull()) {
        return;
    }
    const PlotRect plot = graph_.frame().plot;
    QRect dirty;
    {
        QPainter p;
        beginOnPicture(p);
        // A mark is erased by drawing it again at its old place. The old mark is erased before the
        // new one is drawn, and the same order holds for the drag frame.
        if (move.eraseCursorX) {
            drawCursorMark(p, *move.eraseCursorX, plot);
            dirty |= cursorMarkRect(*move.eraseCursorX, plot);
        }
        drawCursorMark(p, move.cursorX, plot);
        dirty |= cursorMarkRect(move.cursorX, plot);
        if (move.eraseFrame) {
            drawDragFrame(p, *move.eraseFrame, plot);
            dirty |= dragFrameRect(*move.eraseFrame);
        }
        if (move.drawFrame) {
            drawDragFrame(p, *move.drawFrame, plot);
            dirty |= dragFrameRect(*move.drawFrame);
            // Only a whole paint takes a frame away.
            pictureKey_.reset();
        }
    }
    // Only the union of the touched mark and frame rectangles is sent to the screen.
    host_.update(dirty);
    // A non-zero tempInF selects Fahrenheit text in the values read-out.
    if (move.readoutSample) {
        const int sample = *move.readoutSample;
        const DisplayUnitState& units = graph_.units();
        showReadout(QString::fromStdString(fmt::cursorTimeText(store_.sampleTime(sample))),
                    QString::fromStdString(
                        fmt::cursorValuesText(store_.sampleAt(sample), units.tempInF != 0,
                                              units.velocityFactor, units.velocityUnitText)));
    }
}

void LiveGraphView::mouseReleased(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return; // the right button is swallowed
    }
    const ButtonUp up = graph_.buttonUp(pointOf(event));
    if (!up.handled) {
        return;
    }
    // Its ticks do nothing until the next drag, so it need not run.
    dragCancelTimer_.stop();
    // The frame is erased by drawing it once more. The image is redrawn later only if the graph
    // asks for a repaint.
    if (up.eraseFrame && !picture_.isNull()) {
        QPainter p;
        beginOnPicture(p);
        drawDragFrame(p, *up.eraseFrame, graph_.frame().plot);
        host_.update(dragFrameRect(*up.eraseFrame));
    }
    if (up.repaint) {
        invalidate();
        emit zoomChanged();
    }
}

// The timer has no event, so the pointer position is read globally and mapped into the host. When
// the graph reports the drag cancelled, the timer stops and the graph is redrawn without the
// frame.
void LiveGraphView::dragCancelTick() {
    const QPoint p = host_.mapFromGlobal(QCursor::pos());
    if (graph_.dragCancelTick({p.x(), p.y()}, host_.width(), host_.height())) {
        dragCancelTimer_.stop();
        invalidate();
    }
}

// Repeated moves over the same sample emit nothing.
void LiveGraphView::showReadout(const QString& time, const QString& values) {
    if (time == shownTime_ && values == shownValues_) {
        return;
    }
    shownTime_ = time;
    shownValues_ = values;
    emit readoutChanged(time, values);
}

} // namespace quelm
