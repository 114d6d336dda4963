#pragma once
// Zoom, scroll and cursor of the "Graph" window: the state the mouse changes
// and the paint reads. It outlives the window.

#include "core/logger/logger_graph_layout.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quelm {

// One drag: (x1, y1) where the button went down, (x2, y2) where it came up,
// in window pixels of the picture at its level.
struct ZoomRect {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
};

// A frame on the screen between two corners; one of zero width or height is
// never drawn.
struct DragFrame {
    PlotPoint a;
    PlotPoint b;
    bool visible() const { return a.x != b.x && a.y != b.y; }
};

// The read-out row's texts of the sample under the cursor, as shown: each
// value with its unit or the no-reading mark, and the sample's time.
struct LoggerReadout {
    std::array<std::string, kChannelCount> values;
    std::string time;
};

// What a mouse move does to the cursor line on the screen.
struct CursorLineMove {
    std::optional<int> removeAt; // x of the line to remove first
    int drawAt = 0;
};

class LoggerZoom {
public:
    // Full view, depth 0, no scroll, no cursor line, no drag motion.
    void reset();

    bool fullView() const { return fullView_; }
    int depth() const { return depth_; }
    // The drag rectangle that led from a level below depth() to the next.
    const ZoomRect& rect(int level) const { return rects_[static_cast<std::size_t>(level)]; }
    int scrollOffset() const { return scrollOffset_; }
    bool dragging() const { return dragging_; }
    bool noDragMotion() const { return noDragMotion_; }
    bool cursorFresh() const { return cursorFresh_; }
    int cursorX() const { return cursorX_; }
    int cursorSample() const { return cursorSample_; }
    const LoggerReadout& readout() const { return readout_; }

    // Left button down: starts a drag at the clamped point.
    void buttonDown(PlotPoint point, const LoggerPlotRect& plot);

    // Rubber band while dragging: the frame to remove and the frame to draw,
    // when the frame changes.
    struct FrameChange {
        DragFrame remove;
        DragFrame draw;
    };
    std::optional<FrameChange> dragTo(PlotPoint point, const LoggerPlotRect& plot);

    // Cursor line for a pointer at x (not clamped); nothing outside the plot
    // columns. Updates the cursor sample: the nearer of the two samples around
    // x, the left one on a tie, with the scroll offset taken out.
    std::optional<CursorLineMove> moveCursor(int x, LoggerGraphLayout& layout);

    // Keeps the read-out texts of the cursor sample when it lies in the
    // record; false leaves them as they were.
    bool takeReadout(const Recording& shown);

    // Left button up: the frame to remove, if one is on the screen. Then the
    // zoom step: a drag with motion over a non-empty store switches to the
    // zoomed view, and goes one level deeper unless refused. Returns whether
    // the window must repaint.
    struct ButtonUp {
        std::optional<DragFrame> removeFrame;
        bool repaint = false;
    };
    ButtonUp buttonUp(PlotPoint point, LoggerGraphLayout& layout, bool storeEmpty);

    // Drag-cancel tick: true when a drag is under way and the pointer has left
    // the band around the plot; the drag is then dropped and the window must
    // repaint (which removes the frame).
    bool cancelDragOutside(PlotPoint pointer, const LoggerPlotRect& plot);

    // Undozoom: false in the full view; else resets.
    bool undoZoom();

    // First visible sample of the zoomed view, worked out once per zoom step
    // from the layout; the second member is true when it was just worked out
    // (the scroll bar's position is then set to it).
    std::pair<int, bool> firstVisible(LoggerGraphLayout& layout);

    // Horizontal scroll bar: thumb tracking to p shifts the curve so that
    // sample p - 1 comes first. Returns the position the bar is set to.
    int scroll(bool thumbTrack, int position);
    // Where the thumb stands for what is shown, by the same rule: the paint
    // puts it there, and scroll codes other than thumb tracking put it back
    // there, so the thumb never moves without the curve.
    int scrollBarPosition() const { return firstVisible_ - scrollOffset_ + 1; }

private:
    // The rectangle of the drag at the current depth, made when a drag first
    // reaches that depth.
    ZoomRect& rectAtDepth();

    bool fullView_ = true;
    int depth_ = 0;
    // One per level a drag has reached; a reset keeps them, as each drag writes
    // its own corners before they are read.
    std::vector<ZoomRect> rects_;
    PlotPoint anchor_;
    PlotPoint current_;
    bool dragging_ = false;
    bool noDragMotion_ = true;
    int scrollOffset_ = 0;
    bool firstVisibleValid_ = false;
    int firstVisible_ = 0;
    bool cursorFresh_ = true;
    int cursorX_ = 0;
    int cursorSample_ = 0;
    LoggerReadout readout_;
};

// The zoom step's refusals, at level k for a drag rectangle: more than 99
// levels, a rectangle with no width or no height, fewer than two samples, two
// neighbouring samples already a plot width apart, or one Y division spanning
// 0.1 value units or less.
bool zoomStepAllowed(const LoggerGraphLayout& layout, int level, const ZoomRect& rect);

} // namespace quelm
