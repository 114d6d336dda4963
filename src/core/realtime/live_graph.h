#pragma once
// The live graph's arithmetic, shared by the paint, the mouse and the scroll
// strip: the X scale that grows with a recording, the zoom history, the level
// of the zoom in use, the grid and the label tables. It reads the recording,
// the display units, the channel choice and the Y scale it is given and draws
// nothing itself: layout() leaves a LiveGraphFrame that live_graph_draw.h paints.
// The units are the recording's: the meter's as they stand, or a restored
// recording's own (LiveSampleStore::recordingUnits).
//
// Only the level in use is computed. Every zoom level is a linear map of the
// one before, so the levels compose into one scale and offset per axis, worked
// out afresh from the recorded fractions at each layout; the mouse finds the
// sample under the pointer by arithmetic on that level.

#include "core/common/channels.h"
#include "core/common/status.h"
#include "core/meter/meter_reading.h"
#include "core/realtime/channel_statistics.h"
#include "core/realtime/edge_marks.h"
#include "core/realtime/graph_channels.h"
#include "core/realtime/graph_rules.h"
#include "core/realtime/live_plot_geometry.h"
#include "core/realtime/live_sample_store.h"
#include "core/realtime/recording_control.h"
#include "core/realtime/y_scale.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quelm {

// Values of the 11 horizontal grid lines, bottom (0) to top (10).
using GridValues = std::array<float, kGridLineCount>;

// The X scale of the full view; it lives across paints and recordings.
struct LiveXScale {
    static constexpr int kInitialSamplesAcross = 100;

    int samplesAcross = kInitialSamplesAcross;
    float pixelsPerSample = 0.0f;
    // The full-view values, kept while zoomed.
    float savedPixelsPerSample = 0.0f;
    int savedSamplesAcross = kInitialSamplesAcross;
};

// One compression: the samples so far fill eleven twelfths of the plot width.
// Single precision on purpose: it decides the counts (for 700 pixels 110, 120,
// 131, 143, ...).
void compressXScale(LiveXScale& scale, int plotWidth);

// A stored value as the graph plots it: temperatures in the shown unit, AirT
// rounded and IRT cut to a tenth, AirV in the shown unit (cut to a tenth unless
// in m/s), flows as stored; no-data values of the first three stay at -9000 so
// their line leaves the plot at the bottom.
float plottedValue(Channel channel, float stored, const DisplayUnitState& units);

// The grid values of the full view for a Y scale.
GridValues fullViewGridValues(const YScale& scale);

// Two opposite corners of a 1-pixel drag frame, in view coordinates.
struct FrameCorners {
    IntPoint a;
    IntPoint b;

    bool operator==(const FrameCorners&) const = default;
};

struct YLabel {
    std::string text;
    int x = 0;     // Y-label strip coordinates
    int textY = 0; // top of the text
    int tickY = 0;
};

struct TimeLabel {
    std::string text;
    int x = 0; // view coordinates
};

// Everything one paint draws, left by LiveGraph::layout().
struct LiveGraphFrame {
    static constexpr int kMaxVerticalLines = 14;
    static constexpr int kHorizontalLines = kGridDivisions;
    static constexpr int kMaxTimeLabels = 10;

    PlotRect plot;
    int sampleCount = 0;
    bool zoomed = false;
    // The status bar's read-out goes back to its labels (nothing recorded).
    bool blankReadout = true;

    // Grid lines in plot coordinates: vertical ones full height, horizontal
    // ones from x = 0 to horizontalLineEnd.
    int verticalLineCount = 0;
    std::array<int, kMaxVerticalLines> verticalLines{};
    std::array<int, kHorizontalLines> horizontalLines{};
    int horizontalLineEnd = 0;

    // The shown channels' lines through every sample, in plot coordinates.
    std::array<bool, kChannelCount> shown{};
    std::array<std::span<const IntPoint>, kChannelCount> curves{};

    // A cursor line kept across a commit, x in plot coordinates.
    std::optional<int> cursorLineX;

    std::array<YLabel, kGridLineCount> yLabels{};
    int timeLabelCount = 0;
    std::array<TimeLabel, kMaxTimeLabels> timeLabels{};

    // The scroll strip while zoomed: range 0..scrollMaximum, and a new position
    // when the first visible sample was worked out again.
    int scrollMaximum = 0;
    std::optional<int> scrollPosition;

    // Where the shown channels' readings leave the plot, in plot coordinates.
    std::span<const EdgeMark> edgeMarks;
};

// What a picture of the full view shows besides the curves' points. Two layouts
// with equal keys put every sample they share on the same pixels and draw the
// same grid and labels, so the later picture is the earlier one with the new
// samples' segments drawn.
struct LiveGraphAppendKey {
    PlotRect plot;
    int samplesAcross = 0;
    float pixelsPerSample = 0.0f;
    YScale yScale;
    std::uint8_t tempInF = 0;
    float velocityFactor = 1.0f;
    std::array<bool, kChannelCount> shown{};
    RecordingId recording = 0;
    SamplePeriod samplePeriod{0};

    bool operator==(const LiveGraphAppendKey&) const = default;
};

// What a pointer move over the graph changes on the screen.
struct PointerMove {
    bool handled = false;
    std::optional<int> eraseCursorX; // not-XOR line drawn again to remove it
    int cursorX = 0;                 // then drawn here
    std::optional<int> readoutSample;
    // The drag frame moves: erase the old frame (when there is one), draw the new.
    std::optional<FrameCorners> eraseFrame;
    std::optional<FrameCorners> drawFrame;
};

struct ButtonUp {
    bool handled = false;
    std::optional<FrameCorners> eraseFrame;
    bool repaint = false; // the zoom changed: the whole graph is drawn again
};

class LiveGraph {
public:
    LiveGraph(RecordingControl& recording, const DisplayUnitState& meterUnits,
              const GraphChannels& channels, const YScale& yScale);

    // The units the recording is shown in.
    const DisplayUnitState& units() const { return store_.recordingUnits(meterUnits_); }

    // The arithmetic of one paint into the plot rectangle. A commit's sample
    // tick is taken here when the cursor line is kept for it.
    const LiveGraphFrame& layout(const PlotRect& plot);
    const LiveGraphFrame& frame() const { return frame_; }
    // The key of the last layout when it is of the full view with samples;
    // nothing otherwise.
    std::optional<LiveGraphAppendKey> appendKey() const;
    // The columns of the plot, full height and in view coordinates, in which the
    // last layout differs from one of the same key with `fromCount` samples: the
    // new segments, the few pixels left of them where a line's stroke may
    // begin, and the edge marks' slots the new segments fall in.
    PlotRect appendedColumns(int fromCount) const;

    // The samples the last layout put on the screen: every sample in the full view,
    // those whose place lies inside the plot's columns when zoomed.
    SampleSpan visibleSamples() const;
    // The statistics of those samples, in the units the recording is shown in.
    StretchStatistics visibleStatistics() const;
    // The Y axis that shows the shown channels' readings among them whole
    // (y_axis_fit.h), or why there is none.
    Result<YAxisIndices> yAxisFit() const;

    // Mouse handling over the last laid-out plot; nothing while no sample is
    // recorded. Points are in view coordinates.
    bool buttonDown(IntPoint point);
    PointerMove pointerMoved(IntPoint point);
    ButtonUp buttonUp(IntPoint point);
    // The drag-cancel tick with the pointer where it is now; true when it
    // cancelled a drag (the graph is drawn again to remove the frame).
    bool dragCancelTick(IntPoint pointer, int clientRight, int clientBottom);
    void undoZoom();
    // The scroll bar's thumb moved to position: sample position - 1 comes
    // first. Returns the bar's new position.
    int trackThumb(int position);
    // Where the thumb stands for what is shown, by the same rule: the paint
    // puts it there, and any other scroll message puts it back there, so the
    // thumb never moves without the curve.
    int scrollBarPosition() const;

    bool fullView() const { return fullView_; }
    int zoomDepth() const { return depth_; }
    bool dragging() const { return dragging_; }
    // A drag frame may be on the screen: commits then leave the graph alone.
    bool dragShown() const { return dragShown_; }
    bool cursorFresh() const { return cursorFresh_; }
    int cursorX() const { return cursorX_; }
    // The drag frame on the screen, if any (a fresh picture must show it again).
    std::optional<FrameCorners> dragFrame() const;
    int cursorSample() const { return cursorSample_; }
    const LiveXScale& xScale() const { return xScale_; }
    int scrollOffset() const { return scrollOffset_; }
    int firstVisibleSample() const { return firstVisibleSample_; }
    // The level in use: x of sample 0 (from L), pixels per sample, grid values.
    double levelOrigin() const { return levelOrigin_; }
    double levelStep() const { return levelStep_; }
    const GridValues& levelGrid() const { return levelGrid_; }

private:
    struct ZoomRecord {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;      // window pixels
        double fx1 = 0, fy1 = 0, fx2 = 0, fy2 = 0; // fractions of the plot
        int scrollOffset = 0; // the level's scroll when the rectangle was drawn
    };

    void resetXScale();
    void layoutLevelInUse(int width, int height);
    void layoutCurves(int count);
    void layoutFullViewGrid(int count);
    void layoutZoomedGrid(int count);
    void layoutYLabels();
    void addTimeLabel(std::int64_t time, int x);
    int committedCount() const;
    void recordCorner(IntPoint point, bool first);
    // The rectangle of the drag at the current depth, made when a drag first
    // reaches that depth.
    ZoomRecord& recordAtDepth();

    RecordingControl& recording_;
    const LiveSampleStore& store_;
    const DisplayUnitState& meterUnits_;
    const GraphChannels& channels_;
    const YScale& yScale_;

    LiveXScale xScale_;
    bool fullView_ = true;
    int depth_ = 0;
    // One per level a drag has reached; undoing the zoom keeps them, as each
    // drag writes its own corners before they are read.
    std::vector<ZoomRecord> zoom_;
    int scrollOffset_ = 0;
    int firstVisibleSample_ = 0;
    bool firstVisibleValid_ = true;

    // The level in use: x = levelOrigin_ + i * levelStep_ (plus the scroll),
    // y = yScale_ * (full-view y) + yShift_.
    double levelOrigin_ = 0.0;
    double levelStep_ = 0.0;
    double levelYScale_ = 1.0;
    double levelYShift_ = 0.0;
    GridValues levelGrid_{};

    IntPoint anchor_;
    IntPoint current_;
    bool dragging_ = false;
    bool noDragMotion_ = true;
    bool dragShown_ = false;
    bool cursorFresh_ = true;
    int cursorX_ = 0;
    int cursorSample_ = 0;

    std::array<std::int64_t, LiveGraphFrame::kMaxTimeLabels> xLabelTimes_{};
    std::array<int, LiveGraphFrame::kMaxTimeLabels> xLabelSamples_{};
    // Each shown channel's points, grown to the most samples laid out so far.
    std::array<std::vector<IntPoint>, kChannelCount> points_;
    EdgeMarks edgeMarks_;
    LiveGraphFrame frame_;
};

} // namespace quelm
