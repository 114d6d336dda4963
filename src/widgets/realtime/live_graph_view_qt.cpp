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
#include <cstring>

namespace quelm {

namespace {
IntPoint pointOf(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

// The bounding rectangle of the pixels that differ between two pictures of the
// same size, looked for inside `within`.
QRect changedRect(const QImage& a, const QImage& b, QRect within) {
    within &= a.rect();
    int top = -1;
    int bottom = -1;
    int left = within.right() + 1;
    int right = within.left() - 1;
    const auto rowBytes = static_cast<std::size_t>(within.width()) * sizeof(QRgb);
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y)) + within.left();
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y)) + within.left();
        if (std::memcmp(ra, rb, rowBytes) == 0) {
            continue;
        }
        if (top < 0) {
            top = y;
        }
        bottom = y;
        for (int x = 0; x < within.width(); ++x) {
            if (ra[x] != rb[x]) {
                left = std::min(left, within.left() + x);
                break;
            }
        }
        for (int x = within.width() - 1; x >= 0; --x) {
            if (ra[x] != rb[x]) {
                right = std::max(right, within.left() + x);
                break;
            }
        }
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}
} // namespace

LiveGraphView::LiveGraphView(QWidget& host, LiveSampleStore& store, const DisplayUnitState& units,
                             const GraphChannels& channels, const YScale& yScale)
    : QObject(&host), host_(host), store_(store), units_(units),
      graph_(store, units, channels, yScale) {
    host_.setMouseTracking(true);
    dragCancelTimer_.setInterval(kDragCancelTickMs);
    connect(&dragCancelTimer_, &QTimer::timeout, this, &LiveGraphView::dragCancelTick);
}

void LiveGraphView::setPanelHeights(int upper, int lower) {
    upperHeight_ = upper;
    lowerHeight_ = lower;
    invalidate();
}

void LiveGraphView::setLook(const LiveGraphLook& look) {
    look_ = look;
    for (Buffer& b : buffers_) {
        b.plot.reset();
    }
    invalidate();
}

void LiveGraphView::setScrollBar(QScrollBar* bar) {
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

void LiveGraphView::sampleCommitted() {
    if (!graph_.dragShown()) {
        invalidate();
    }
}

void LiveGraphView::undoZoom() {
    graph_.undoZoom();
    if (scrollBar_) {
        resetScrollBar(*scrollBar_);
    }
    invalidate();
    emit zoomChanged();
}

void LiveGraphView::refreshPicture() {
    const QRect changed = render();
    if (!changed.isEmpty()) {
        host_.update(changed);
    }
    emit rendered();
}

QRect LiveGraphView::render() {
    const QSize size = host_.size();
    const PlotRect plot = plotRect();
    const QRect area = liveGraphPictureRect(plot, look_.viewTop, size);
    // What the graph drew before lies inside the same area, or anywhere in the host.
    const QRect before = area == renderedArea_ ? area : QRect(QPoint(0, 0), size);
    renderedArea_ = area;
    const LiveGraphFrame& frame = graph_.layout(plot);
    QRect changed = before;
    if (frame.sampleCount == 0 || area.isEmpty()) {
        buffers_ = {};
        front_ = 0;
    } else {
        changed = renderPicture(plot, area, before);
    }
    stale_ = false;
    syncScrollBar();
    if (frame.blankReadout) {
        showReadout(QString::fromLatin1(fmt::kCursorTimeBlank),
                    QString::fromLatin1(fmt::kCursorValuesBlank));
    }
    return changed;
}

QRect LiveGraphView::renderPicture(const PlotRect& plot, const QRect& area, const QRect& before) {
    const int back = 1 - front_;
    Buffer& target = buffers_[static_cast<std::size_t>(back)];
    if (target.image.isNull() || target.area != area) {
        target.image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        target.area = area;
        target.plot.reset();
    }
    // Each paint covers the same places again; only a new plot leaves places
    // that must turn clear.
    if (plot != target.plot) {
        target.image.fill(Qt::transparent);
        target.plot = plot;
    }
    {
        QPainter p(&target.image);
        p.translate(-area.topLeft());
        painter_.draw(p, graph_.frame(), look_);
        // A drag under way keeps its frame on the fresh picture, so the next
        // move removes exactly what is shown.
        if (const auto frame = graph_.dragFrame()) {
            drawDragFrame(p, *frame, plot);
        }
    }
    const Buffer& shown = buffers_[static_cast<std::size_t>(front_)];
    front_ = back;
    if (shown.image.isNull() || shown.area != area || shown.plot != plot) {
        return before;
    }
    const QRect painted = liveGraphPaintedRegion(plot, look_.viewTop).boundingRect();
    return changedRect(shown.image, target.image, painted.translated(-area.topLeft()))
        .translated(area.topLeft());
}

void LiveGraphView::syncScrollBar() {
    if (!scrollBar_) {
        return;
    }
    const LiveGraphFrame& f = graph_.frame();
    if (!f.zoomed) {
        resetScrollBar(*scrollBar_);
        return;
    }
    const QSignalBlocker block(scrollBar_);
    scrollBar_->setRange(0, f.scrollMaximum);
    if (f.scrollPosition) {
        scrollBar_->setValue(*f.scrollPosition);
    }
    scrollBar_->setEnabled(true);
}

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
    if (stale_ || renderedArea_ != liveGraphPictureRect(plotRect(), look_.viewTop, host_.size())) {
        refreshPicture();
    }
    const Buffer& shown = buffers_[static_cast<std::size_t>(front_)];
    if (shown.image.isNull()) {
        paintWithoutPicture(painter, exposed);
        return;
    }
    const QRect part = exposed & shown.area;
    painter.drawImage(part, shown.image, part.translated(-shown.area.topLeft()));
}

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

void LiveGraphView::beginOnFront(QPainter& painter) {
    const Buffer& shown = buffers_[static_cast<std::size_t>(front_)];
    painter.begin(&front());
    painter.translate(-shown.area.topLeft());
}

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
    if (!move.handled || front().isNull()) {
        return;
    }
    const PlotRect plot = graph_.frame().plot;
    QRect dirty;
    {
        QPainter p;
        beginOnFront(p);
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
    if (up.eraseFrame && !front().isNull()) {
        QPainter p;
        beginOnFront(p);
        drawDragFrame(p, *up.eraseFrame, graph_.frame().plot);
        host_.update(dragFrameRect(*up.eraseFrame));
    }
    if (up.repaint) {
        invalidate();
        emit zoomChanged();
    }
}

void LiveGraphView::dragCancelTick() {
    const QPoint p = host_.mapFromGlobal(QCursor::pos());
    if (graph_.dragCancelTick({p.x(), p.y()}, host_.width(), host_.height())) {
        dragCancelTimer_.stop();
        invalidate();
    }
}

void LiveGraphView::showReadout(const QString& time, const QString& values) {
    if (time == shownTime_ && values == shownValues_) {
        return;
    }
    shownTime_ = time;
    shownValues_ = values;
    emit readoutChanged(time, values);
}

} // namespace quelm
