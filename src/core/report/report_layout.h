#pragma once
// The Test Report page as plain arithmetic, drawn from a recording and the
// report's own choices; the page never knows whose recording it is. Units are hundredths of an
// inch; the origin is the bottom-right corner of the printable area, x grows to the right (so the
// page lies at x <= 0) and y grows upward. Computed coordinates are truncated toward zero.

#include "core/common/channels.h"
#include "core/common/local_time.h"
#include "core/common/recording.h"
#include "core/common/rgb.h"
#include "core/realtime/graph_channels.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quelm {

// The plot frame: 7.2 in wide, 8 in tall.
inline constexpr int kReportFrameLeft = -730;
inline constexpr int kReportFrameRight = -10;
inline constexpr int kReportFrameBottom = 200;
inline constexpr int kReportFrameTop = 1000;
inline constexpr int kReportPlotWidth = kReportFrameRight - kReportFrameLeft;  // 720
inline constexpr int kReportPlotHeight = kReportFrameTop - kReportFrameBottom; // 800
inline constexpr int kReportFramePenWidth = 2;
inline constexpr int kReportCurvePenWidth = 2;
inline constexpr int kReportGridPenWidth = 1;

inline constexpr const char* kReportTitle = " Test Report ";
inline constexpr int kReportTitleX = -540;
inline constexpr int kReportTitleY = 1120;

inline constexpr int kReportLegendY = 1025;
inline constexpr int kReportAxisLabelX = -800;
inline constexpr int kReportAxisLabelBottomY = 210;
inline constexpr int kReportAxisLabelStep = 80;
inline constexpr int kReportTimeMarkY = 195;
inline constexpr int kReportTimeMarkCount = 5;
inline constexpr std::array<int, kReportTimeMarkCount> kReportTimeMarkX = {-730, -575, -390, -205,
                                                                           -70};
inline constexpr int kReportFooterX = -200;
inline constexpr int kReportFooterY = 100;

// Dotted grid: 10 horizontal lines from y = 280 up to the top edge, and three
// vertical ones.
inline constexpr int kReportGridLeft = -735;
inline constexpr int kReportGridRight = -10;
inline constexpr std::array<int, 3> kReportGridVerticalX = {-545, -360, -175};
inline constexpr Rgb kReportGridColour{127, 127, 127};
inline constexpr Rgb kReportTextColour{0, 0, 0};
inline constexpr Rgb kReportFrameColour{0, 0, 0};

// Text heights of the two fonts (the height of the characters).
inline constexpr int kReportTitleFontHeight = 40;
inline constexpr int kReportSmallFontHeight = 15;

// The highest point anything is drawn at (the title's top edge), and how far
// the footer's text reaches below its top edge, with room to spare.
inline constexpr int kReportContentTop = kReportTitleY;
inline constexpr int kReportFooterDepth = 20;

// What the report adds to the recording it draws.
struct ReportChoices {
    GraphChannels channels;
    // The moment the footer shows.
    CalendarTime printedAt = 0;
};

// Values at the 11 horizontal grid positions, lowest first.
inline constexpr std::size_t kAxisValueCount = 11;
using AxisValues = std::array<float, kAxisValueCount>;

// The unzoomed grid values of a Y axis: (yOffset + i) × yGain for i = 0 … 10,
// formed in 64 bits so no gain and offset a file can hold overflow.
AxisValues unzoomedAxisValues(const YAxis& axis);

struct PagePoint {
    int x = 0;
    int y = 0;
    bool operator==(const PagePoint&) const = default;
};

struct PageLine {
    PagePoint from;
    PagePoint to;
    bool operator==(const PageLine&) const = default;
};

// A filled rectangle between two x and two y values.
struct PageRect {
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
    bool operator==(const PageRect&) const = default;
};

enum class ReportFont { Title, Small };

// A text whose character cell has its top-left corner at topLeft.
struct PageText {
    std::string text;
    PagePoint topLeft;
    ReportFont font = ReportFont::Small;
    bool operator==(const PageText&) const = default;
};

struct ChannelCurve {
    Channel channel = AirT;
    Rgb colour{};
    std::vector<PagePoint> points;
};

// The edges of the paper, in page units; the masks reach them.
struct PageExtent {
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
};

// What the page holds, in the order it is drawn: frame, curves, masks, title,
// legend, axis labels, time marks, grid, footer. A page with no samples holds
// the frame alone.
struct ReportPage {
    PageRect frame{kReportFrameLeft, kReportFrameRight, kReportFrameBottom, kReportFrameTop};
    bool frameOnly = true;
    std::vector<ChannelCurve> curves; // shown channels, AirT, IRT, AirV, CFM, CMM
    std::array<PageRect, 2> masks{};  // above the frame, below the frame
    PageText title;
    std::vector<PageText> legend;
    std::vector<PageText> axisLabels; // lowest value first
    std::vector<PageText> timeMarks;
    std::vector<PageLine> grid; // horizontal lines bottom-up, then vertical ones
    PageText footer;
};

// The curve colour of a channel.
Rgb reportCurveColour(Channel channel);

// x of sample i of n: i × (720 / (n − 1)) − 730, the step in single precision.
// Only a recording of two or more samples has steps to place.
int reportSampleX(int index, int count);

// y of a value on an axis from lo (y = 200) to hi (y = 1000). A zero or
// non-finite range has no such mapping: nullopt.
std::optional<int> reportValueY(float value, float lo, float hi);

// The value a sample of a channel is plotted at: Fahrenheit for temperatures
// when asked, AirV times the velocity factor, and no-reading values of those
// three held at -9000 so their lines leave the plot at the bottom.
float reportPlotValue(const ChannelValues& sample, Channel channel, bool tempInF,
                      float velocityFactor);

// The sample whose time mark j (0 … 4) shows for n samples: j × (n ÷ 4), n ÷ 4 truncated.
int reportTimeMarkSample(int mark, int count);

// How far below the printable area's bottom edge the origin goes so that the
// title fits on a printable area of this height (0 when it fits as it is); at
// most as far as keeps the footer printable.
int reportOriginDrop(int printableHeight);

// The whole page: the recording as its graph shows it unzoomed, on its own Y axis.
ReportPage layoutReportPage(const Recording& recording, const ReportChoices& choices,
                            const PageExtent& paper);

} // namespace quelm
