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
#include <QRegion>
#include <QTimer>

#include <optional>

class QMouseEvent;
class QPainter;
class QScrollBar;
class QWidget;

namespace quelm {

class LiveGraphView : public QObject {
    Q_OBJECT
public:
    LiveGraphView(QWidget& host, RecordingControl& recording, const DisplayUnitState& meterUnits,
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
    // Works the graph out afresh and shows the pixels that changed.
    void refreshPicture();
    // Lays the graph out and, while it has samples, brings the picture up to
    // date. Returns what changed on the screen.
    QRegion render();
    // Draws the whole graph into the picture; returns what changed, or `before`
    // when the picture was not of the same place.
    QRect renderWhole(const PlotRect& plot, const QRect& area, const QRect& before);
    // When nothing but the samples changed since the picture was drawn, draws
    // only the columns of the new segments and those where the picture carries a
    // cursor line: the pointer's mark (`markX`) and the line the last render
    // drew, which marks drawn over it since may have left changed. Returns them,
    // or nothing when the picture cannot be brought up to date that way.
    std::optional<QRegion> renderAppended(const QRect& area, std::optional<int> markX);
    // With nothing recorded the graph is drawn from its arithmetic at each
    // paint, and no picture is kept.
    void paintWithoutPicture(QPainter& painter, const QRect& exposed);
    // A painter on the picture, in host coordinates.
    void beginOnPicture(QPainter& painter);
    void dragCancelTick();
    void scrollAction(int action);
    void syncScrollBar();
    void showReadout(const QString& time, const QString& values);

    QWidget& host_;
    const LiveSampleStore& store_;
    LiveGraph graph_;
    LiveGraphPainter painter_;
    LiveGraphLook look_;
    QScrollBar* scrollBar_ = nullptr;
    QTimer dragCancelTimer_;
    // The picture on the screen, of the part of the host the graph can touch:
    // made at the first paint that needs it and let go when the graph is empty.
    QImage picture_;
    QRect pictureArea_;
    std::optional<PlotRect> picturePlot_;
    // What the picture shows when it is of the full view, and of how many
    // samples: commits with the same key add only their segments. Nothing while
    // the picture carries a drag frame.
    std::optional<LiveGraphAppendKey> pictureKey_;
    int pictureSamples_ = 0;
    // Where the last render drew the cursor line kept across a commit.
    std::optional<int> drawnLineX_;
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
