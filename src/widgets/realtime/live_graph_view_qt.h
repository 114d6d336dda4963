#pragma once
// The live graph inside its view: keeps the picture of the last paint while
// there are samples, draws the cursor line and the drag frame into it as
// transient marks, runs the drag-cancel timer, follows the scroll strip, and
// tells the status bar what the pointer is over. The view forwards its paint
// and mouse events here.

#include "core/realtime/live_graph.h"
#include "qt/realtime/live_graph_draw.h"

#include <QImage>
#include <QObject>
#include <QTimer>

#include <array>
#include <optional>

class QMouseEvent;
class QPainter;
class QScrollBar;
class QWidget;

namespace quelm {

class LiveGraphView : public QObject {
    Q_OBJECT
public:
    LiveGraphView(QWidget& host, LiveSampleStore& store, const DisplayUnitState& units,
                  const GraphChannels& channels, const YScale& yScale);

    LiveGraph& graph() { return graph_; }
    const LiveGraph& graph() const { return graph_; }

    // Heights of the panels above and below the graph (the lower one with its margin).
    void setPanelHeights(int upper, int lower);
    void setLook(const LiveGraphLook& look);
    void setScrollBar(QScrollBar* bar);

    // The plot rectangle for the host's current size.
    PlotRect plotRect() const;

    // The next paint computes the whole graph again.
    void invalidate();
    // A sample was committed: the graph is drawn again unless a drag frame is
    // on the screen, which a repaint would tear.
    void sampleCommitted();
    void undoZoom();
    bool canUndoZoom() const { return !graph_.fullView(); }

    // Forwarded by the host.
    void paint(QPainter& painter, const QRect& exposed);
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);

    const QTimer& dragCancelTimer() const { return dragCancelTimer_; }

signals:
    // The cursor read-out: pane 1 (time) and pane 2 (values).
    void readoutChanged(const QString& timeText, const QString& valuesText);
    // The zoom changed (for the enabling of Undo Zoom).
    void zoomChanged();
    // The graph was computed and drawn afresh (where a new sample rate is armed).
    void rendered();

private:
    // A picture of the part of the host the graph can touch, and the plot it
    // was drawn for.
    struct Buffer {
        QImage image;
        QRect area;
        std::optional<PlotRect> plot;
    };

    // Works the graph out afresh and shows the pixels that changed.
    void refreshPicture();
    // Lays the graph out; while it has samples, draws it into the back buffer
    // and makes that the front. Returns what changed on the screen.
    QRect render();
    // Draws into the back buffer, makes it the front; returns what changed, or
    // `before` when there is no picture of the same place to compare with.
    QRect renderPicture(const PlotRect& plot, const QRect& area, const QRect& before);
    // With nothing recorded the graph is drawn from its arithmetic at each
    // paint, and no picture is kept.
    void paintWithoutPicture(QPainter& painter, const QRect& exposed);
    QImage& front() { return buffers_[front_].image; }
    // A painter on the front picture, in host coordinates.
    void beginOnFront(QPainter& painter);
    void dragCancelTick();
    void scrollAction(int action);
    void syncScrollBar();
    void showReadout(const QString& time, const QString& values);

    QWidget& host_;
    LiveSampleStore& store_;
    const DisplayUnitState& units_;
    LiveGraph graph_;
    LiveGraphPainter painter_;
    LiveGraphLook look_;
    QScrollBar* scrollBar_ = nullptr;
    QTimer dragCancelTimer_;
    // The picture on the screen and the one before it: a commit draws into the
    // older one, and only the pixels that differ are sent to the screen. Each is
    // made at the first paint that needs it and let go when the graph is empty.
    std::array<Buffer, 2> buffers_;
    int front_ = 0;
    // The part of the host the last layout's paint can touch.
    QRect renderedArea_;
    bool stale_ = true;
    bool refreshQueued_ = false;
    int upperHeight_ = 0;
    int lowerHeight_ = 0;
    QString shownTime_;
    QString shownValues_;
};

} // namespace quelm
