#pragma once
// Where the "Graph" window's plot lies, and where each sample of the shown
// record lands on it, in the full view and at every zoom level.
//
// Level 0 is held sample by sample. A zoom level is level 0 seen through the
// zoom rectangles above it, which is an affine map per axis; each level keeps
// its map, so the level in use costs no table of its own and the mouse
// handlers find any sample's position by arithmetic.

#include "core/common/channels.h"
#include "core/common/recording.h"
#include "core/formats/data_file.h"
#include "core/realtime/channel_statistics.h"
#include "core/realtime/edge_marks.h"
#include "core/realtime/graph_channels.h"
#include "core/realtime/graph_rules.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quelm {

class LoggerZoom;

// Client-area offsets of the plot rectangle.
inline constexpr int kLoggerPlotLeftInset = 321;
inline constexpr int kLoggerPlotTopInset = 90;
inline constexpr int kLoggerPlotRightInset = 61;
inline constexpr int kLoggerPlotBottomInset = 61;

struct LoggerPlotRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

// The plot rectangle of a client area whose top-left corner is (0, 0).
LoggerPlotRect loggerPlotRect(int clientWidth, int clientHeight);

// A point held to the plot rectangle (limits truncated to whole pixels).
struct PlotPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PlotPoint&) const = default;
};
PlotPoint clampToPlot(PlotPoint point, const LoggerPlotRect& plot);

// Horizontal grid lines with a value (0 = bottom); the kGridLineCount lines 0
// to 10 are drawn.
inline constexpr int kGridValueCount = 12;

// The value a channel is plotted at: temperatures in the record's unit, AirT
// rounded and IRT cut to one decimal, AirV in the record's unit (cut to one
// decimal unless in m/s), missing readings at the no-data marker.
double plottedValue(const Recording& record, int sample, Channel channel);

// Left edge of the Y label of a grid value: the indent's pitches right of a
// fixed column left of the plot; -1000 is not indented here.
int yLabelX(double value, const LoggerPlotRect& plot);
// The column the widest labels (-1000 and below) start at; the window keeps
// its controls left of it.
int yLabelsLeft(const LoggerPlotRect& plot);

class LoggerGraphLayout {
public:
    // Plot rectangle and level 0 from the shown record (every paint).
    void computeLevel0(const Recording& shown, const LoggerPlotRect& plot);
    // The plot rectangle alone, with no samples: nothing is listed.
    void computeEmpty(const LoggerPlotRect& plot);
    // Maps and grid values of levels 1 to the zoom depth, from the zoom rectangles.
    void deriveLevels(const LoggerZoom& zoom);

    const LoggerPlotRect& plot() const { return plot_; }
    int sampleCount() const { return sampleCount_; }
    // Pixels between samples at level 0; 0 for fewer than two samples.
    float xStep() const { return xStep_; }

    // Position of any sample index at a derived level; indices outside the
    // record are extrapolated, never looked up.
    double x(double sample, int level) const;
    double y(int sample, Channel channel, int level) const;
    // Pixels between two neighbouring samples at a level.
    double step(int level) const;
    float gridValue(int line, int level) const;

    // The samples whose place at a level, sample s drawn at the place of sample s + offset,
    // lies inside the plot's columns; every sample when the level has no step (fewer than
    // two samples).
    SampleSpan visibleSamples(int level, int offset) const;
    // Notes, from the plot's left edge, where the readings of the channels `show` draws
    // leave the plot at a level, as the paint draws them: a reading above the top pixel row
    // or below the bottom one, in the plot's columns.
    void noteEdgeMarks(EdgeMarks& marks, const Recording& shown, const GraphChannels& show,
                       int level, int offset) const;

private:
    struct AxisMap {
        double scale = 1.0;
        double shift = 0.0;
        double apply(double v) const { return v * scale + shift; }
    };
    struct LevelMap {
        AxisMap x;
        AxisMap y;
        std::array<float, kGridValueCount> grid{};
    };
    const LevelMap& level(int index) const;

    LoggerPlotRect plot_;
    int sampleCount_ = 0;
    float xStep_ = 0;
    // Level 0 and each level derived from the zoom, as deep as it goes now; the
    // table keeps its room for the deepest zoom so far.
    std::vector<LevelMap> levels_ = std::vector<LevelMap>(1);
    // Level 0: Y per sample and channel of the shown record. X is the same for
    // every channel.
    std::vector<ChannelValues> y0_;
};

} // namespace quelm
