#pragma once
// Where the live graph lies in the view, and the fixed places of its strips,
// legend and time labels.

namespace quelm {

struct IntPoint {
    int x = 0;
    int y = 0;

    bool operator==(const IntPoint&) const = default;
};

// The plot rectangle: right and bottom are the first pixels outside the plot.
struct PlotRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    // Whether there is a plot to draw into at all.
    bool hasArea() const { return width() > 0 && height() > 0; }

    bool operator==(const PlotRect&) const = default;
};

namespace live_graph {
inline constexpr int kPlotLeft = 309;       // from the client's left
inline constexpr int kPlotRightMargin = 50; // to the client's right
inline constexpr int kPlotTopGap = 30;      // under the graph bar
inline constexpr int kPlotBottomGap = 52;   // over the lower panel

// The Y-label strip spans x from kYStripLeft to L and y from T - 31 to B + 30.
inline constexpr int kYStripLeft = 226;
inline constexpr int kYStripAbove = 31;
inline constexpr int kYStripBelow = 30;
inline constexpr int kYTickLength = 5;
// The right strip: 60 wide from R (never left of 224), from T - 24 to B.
inline constexpr int kRightStripWidth = 60;
inline constexpr int kRightStripMinLeft = 224;
inline constexpr int kRightStripAbove = 24;

// Legend and time labels, in main-window client coordinates (see LiveGraphLook).
inline constexpr int kLegendBandLeft = 290;
inline constexpr int kLegendBandTop = 125;
inline constexpr int kLegendBandWidthLoss = 230; // band width is R - 230
inline constexpr int kLegendBandHeight = 30;
inline constexpr int kLegendTextAbove = 10;  // text at T + 10
inline constexpr int kLegendLineBelow = 28;  // sample line at T + 28
inline constexpr int kLegendStep = 100;      // one entry every 100 pixels
inline constexpr int kLegendTextIndent = 65; // first text at L + 65
inline constexpr int kLegendLineStart = 50;  // first line from L + 50
inline constexpr int kLegendLineLength = 50;
inline constexpr int kTimeBandBelow = 31; // band from B + 31
inline constexpr int kTimeBandWidthGain = 108;
inline constexpr int kTimeBandHeight = 29;
inline constexpr int kTimeTextBelow = 40; // texts at B + 40
inline constexpr int kTimeFirstTextIndent = 2;
} // namespace live_graph

// The plot rectangle of a view of the given client size. upperHeight is the
// graph bar's height; lowerHeight the alarm panel's height with its margin.
PlotRect livePlotRect(int clientWidth, int clientHeight, int upperHeight, int lowerHeight);

// A point moved onto the nearest edge of the plot when it lies outside; the
// right and bottom edges themselves are reachable.
IntPoint clampToPlot(IntPoint point, const PlotRect& plot);

} // namespace quelm
