#pragma once
// The live graph inside its view: keeps the picture of the last paint, draws
// the cursor line and the drag frame into it as transient marks, runs the
// drag-cancel timer, follows the scroll strip, and tells the status bar what
// the pointer is over. The view forwards its paint and mouse events here.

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

    const QImage& picture() const { return buffers_[front_].image; }
    const QTimer& dragCancelTimer() const { return dragCancelTimer_; }

signals:
    // The cursor read-out: pane 1 (time) and pane 2 (values).
    void readoutChanged(const QString& timeText, const QString& valuesText);
    // The zoom changed (for the enabling of Undo Zoom).
    void zoomChanged();
    // The graph was computed and drawn afresh (where a new sample rate is armed).
    void rendered();

private:
    // A picture and the plot it was drawn for.
    struct Buffer {
        QImage image;
        std::optional<PlotRect> plot;
    };

    // Draws the graph afresh and shows the pixels that changed.
    void refreshPicture();
    // Draws into the back buffer, makes it the front; returns what changed.
    QRect render();
    QImage& front() { return buffers_[front_].image; }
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
    // older one, and only the pixels that differ are sent to the screen.
    std::array<Buffer, 2> buffers_;
    int front_ = 0;
    bool stale_ = true;
    bool refreshQueued_ = false;
    int upperHeight_ = 0;
    int lowerHeight_ = 0;
    QString shownTime_;
    QString shownValues_;
};

} // namespace quelm
