/*
 * Draws the live graph into an off-screen picture and copies the exposed parts of it to the host
 * widget. render repaints the picture whenever it is stale or the host has changed size, and
 * invalidate marks it stale and schedules the repaint. Pointer moves and releases draw cursor
 * marks and drag frames straight onto the picture, so render must run first when the picture is
 * stale. A mark or frame is taken off by drawing it again at its old place. graph_ holds the zoom,
 * scroll and drag state that all these steps read, and the scroll bar and the readout text follow
 * it.
 */
#include "realtime/live_graph_view_qt.h"

#include "common/value_format.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

namespace quelm {

namespace {
// toPoint rounds the event's fractional position to whole pixels, the form graph_ takes.
IntPoint pointOf(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}
} // namespace

// Parenting to host ties this object's lifetime to the widget. Mouse tracking lets moves arrive
// with no button held, so the cursor readout follows the pointer.
LiveGraphView::LiveGraphView(QWidget& host, LiveSampleStore& store, const DisplayUnitState& units,
                             const GraphChannels& channels, const YScale& yScale)
    : QObject(&host), host_(host), store_(store), units_(units),
      graph_(store, units, channels, yScale) {
    host_.setMouseTracking(true);
    // The timer only runs during a drag; mousePressed starts it and a release or a cancelling tick
    // stops it.
    dragCancelTimer_.setInterval(kDragCancelPeriodMs);
    connect(&dragCancelTimer_, &QTimer::timeout, this, &LiveGraphView::dragCancelTick);
}

void LiveGraphView::setPanelHeights(int upper, int lower) {
    upperHeight_ = upper;
    lowerHeight_ = lower;
    invalidate();
}

void LiveGraphView::setLook(const LiveGraphLook& look) {
    look_ = look;
    // With paintedPlot_ cleared, the next render clears the whole picture and invalidate updates
    // the whole host.
    paintedPlot_.reset();
    invalidate();
}

void LiveGraphView::setScrollBar(QScrollBar* bar) {
    // A null bar is allowed; syncScrollBar checks for it. scrollAction is connected only to a
    // non-null bar.
    scrollBar_ = bar;
    if (bar) {
        connect(bar, &QScrollBar::actionTriggered, this, &LiveGraphView::scrollAction);
    }
}

PlotRect LiveGraphView::plotRect() const {
    return livePlotRect(host_.width(), host_.height(), upperHeight_, lowerHeight_);
}

void LiveGraphView::invalidate() {
    stale_ = true;
    const PlotRect plot = plotRect();
    // The region-only update is used only when the plot area matches the last painted one and a
    // picture exists; any layout change repaints the whole host.
    if (plot == paintedPlot_ && !picture_.isNull()) {
        // Only the graph: the panels over the rest of the view stay as they are.
        host_.update(liveGraphPaintedRegion(plot, look_.viewTop));
    } else {
        host_.update();
    }
}

void LiveGraphView::sampleCommitted() {
    // While a drag frame is shown, incoming samples do not repaint; the picture stays as the drag
    // left it.
    if (!graph_.dragShown()) {
        invalidate();
    }
}

void LiveGraphView::undoZoom() {
    graph_.undoZoom();
    if (scrollBar_) {
        // syncScrollBar would also disable the bar on the next render, because the graph is no
        // longer zoomed.
        scrollBar_->setEnabled(false);
    }
    invalidate();
    emit zoomChanged();
}

void LiveGraphView::render() {
    const QSize size = host_.size();
    const PlotRect plot = plotRect();
    // A new QImage starts with undefined contents, so paintedPlot_ is reset to force the fill
    // below.
    if (picture_.size() != size) {
        picture_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        paintedPlot_.reset();
    }
    // Each paint covers the same places again; only a new plot leaves places
    // that must turn clear.
    if (plot != paintedPlot_) {
        picture_.fill(Qt::transparent);
        paintedPlot_ = plot;
    }
    {
        QPainter p(&picture_);
        painter_.paint(p, graph_, plot, look_);
        // A drag under way keeps its frame on the fresh picture, so the next
        // move removes exactly what is shown.
        if (const auto frame = graph_.dragFrame()) {
            drawDragFrame(p, *frame, graph_.frame().plot);
        }
    }
    stale_ = false;
    syncScrollBar();
    // The readout shows the blank texts here; showReadout emits only if they differ from what is
    // shown.
    if (graph_.frame().blankReadout) {
        showReadout(QString::fromLatin1(fmt::kCursorTimeBlank),
                    QString::fromLatin1(fmt::kCursorValuesBlank));
    }
}

void LiveGraphView::syncScrollBar() {
    if (!scrollBar_) {
        return;
    }
    const LiveGraphFrame& f = graph_.frame();
    if (!f.zoomed) {
        scrollBar_->setEnabled(false);
        return;
    }
    // Blocking keeps setRange and setValue from emitting the bar's signals while it is being
    // matched to the frame.
    const QSignalBlocker block(scrollBar_);
    scrollBar_->setRange(0, f.scrollMaximum);
    // With no position given, the value stays where it was, clamped by setRange to the new range.
    if (f.scrollPosition) {
        scrollBar_->setValue(*f.scrollPosition);
    }
    scrollBar_->setEnabled(true);
}

void LiveGraphView::scrollAction(int action) {
    // actionTriggered fires before the slider applies the action, so the position set here
    // replaces it. A thumb drag goes through trackThumb, and page or step clicks take the graph's
    // own position.
    if (action == QAbstractSlider::SliderMove) {
        scrollBar_->setSliderPosition(graph_.trackThumb(scrollBar_->sliderPosition()));
    } else {
        scrollBar_->setSliderPosition(graph_.scrollBarPosition());
    }
    invalidate();
}

void LiveGraphView::paint(QPainter& painter, const QRect& exposed) {
    // Rendering is lazy: it happens at paint time and only the exposed rectangle is copied.
    if (stale_ || picture_.size() != host_.size()) {
        render();
    }
    painter.drawImage(exposed, picture_, exposed);
}

void LiveGraphView::mousePressed(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A timer is started only when graph_ reports that a drag has begun.
    if (graph_.buttonDown(pointOf(event))) {
        dragCancelTimer_.start();
    }
}

void LiveGraphView::mouseMoved(QMouseEvent* event) {
    if (stale_) {
        // Marks go onto the picture the screen shows; bring it up to date first.
        render();
    }
    const PointerMove move = graph_.pointerMoved(pointOf(event));
    // Before the first render there is no picture to mark.
    if (!move.handled || picture_.isNull()) {
        return;
    }
    const PlotRect plot = graph_.frame().plot;
    // Every changed rectangle is merged, so one update covers the old and new cursor and frame.
    QRect dirty;
    {
        QPainter p(&picture_);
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
        }
    }
    host_.update(dirty);
    // The time text is built from the store's start time, its sample period and the sample index.
    // The values use the current units, with tempInF taken as a flag.
    if (move.readoutSample) {
        const int sample = *move.readoutSample;
        showReadout(QString::fromStdString(
                        fmt::cursorTimeText(store_.startTime, store_.samplePeriodMs, sample)),
                    QString::fromStdString(
                        fmt::cursorValuesText(store_.sampleAt(sample), units_.tempInF != 0,
                                              units_.velocityFactor, units_.velocityUnitText)));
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
    // The frame is erased by drawing it once more, and only its rectangle is updated.
    if (up.eraseFrame && !picture_.isNull()) {
        QPainter p(&picture_);
        drawDragFrame(p, *up.eraseFrame, graph_.frame().plot);
        host_.update(dragFrameRect(*up.eraseFrame));
    }
    // A release that changed the zoom repaints and tells listeners the zoom changed.
    if (up.repaint) {
        invalidate();
        emit zoomChanged();
    }
}

void LiveGraphView::dragCancelTick() {
    // The timer polls the global cursor position mapped into the host. graph_ decides from it and
    // the host size whether the drag is cancelled.
    const QPoint p = host_.mapFromGlobal(QCursor::pos());
    if (graph_.dragCancelTick({p.x(), p.y()}, host_.width(), host_.height())) {
        dragCancelTimer_.stop();
        invalidate();
    }
}

void LiveGraphView::showReadout(const QString& time, const QString& values) {
    // Identical texts emit nothing, so repeated renders and moves over the same sample stay quiet.
    if (time == shownTime_ && values == shownValues_) {
        return;
    }
    shownTime_ = time;
    shownValues_ = values;
    emit readoutChanged(time, values);
}

} // namespace quelm
