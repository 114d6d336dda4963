/*
 * Turns a Recording and the report's choices into a ReportPage of integer page coordinates.
 * layoutReportPage first takes the axis range lo..hi from unzoomedAxisValues. For each shown
 * channel it converts every stored sample with reportPlotValue and places it with reportSampleX
 * and reportValueY. It then adds masks, title, legend, axis labels, time marks, grid and footer. A
 * recording without samples returns the frame only. reportOriginDrop stands apart and sizes the
 * origin shift for a printable area.
 */
#include "core/report/report_layout.h"

#include "core/common/channel_descriptors.h"
#include "core/common/local_time.h"
#include "core/common/value_format.h"

#include <algorithm>
#include <cmath>

namespace quelm {

namespace {

// Temperature and velocity values below this no-reading level are raised to it.
constexpr float kNoDataFloor = kNoData;
// Time marks fall at multiples of count / 4 (integer division). With 10 samples the step is 2, so
// the marks fall at samples 0, 2, 4, 6 and 8.
constexpr int kMarkDivisor = 4;
// The plot height of 800 divided by 10 gives a grid step of 80.
constexpr int kGridLineCount = 10;
constexpr const char* kAxisLabelFormat = "%.1f";

// A value far off the plot can map to any y; its line only has to leave the
// plot in the right direction. Holding y this far out keeps the coordinates
// small enough for every paint device while the visible part of such a line
// moves by less than a unit.
constexpr double kCoordinateLimit = 1.0e6;

// The channels' names side by side above the frame, in channel order.
constexpr int kLegendFirstX = -600;
// Legend x is -600 plus 100 times the channel's enum value. A channel whose value is 2 sits at x =
// -400.
constexpr int kLegendStep = 100;

} // namespace

// The printed page has colours of its own, on purpose: dark shades of the screen's, which
// would hardly show on white paper.
Rgb reportCurveColour(Channel channel) {
    switch (channel) {
    case AirT:
        return Rgb{55, 0, 0};
    case IrT:
        return Rgb{55, 55, 0};
    case AirV:
        return Rgb{0, 55, 55};
    case Cfm:
        return Rgb{55, 0, 55};
    case Cmm:
        return Rgb{0, 55, 0};
    }
    // Reached only by a value outside the listed channels; such a curve is drawn black.
    return Rgb{0, 0, 0};
}

int reportSampleX(int index, int count) {
    // Example: with 3 samples the step is 360, so the x values are -730, -370 and -10.
    const float step = static_cast<float>(kReportPlotWidth) / static_cast<float>(count - 1);
    return fmt::truncToInt(static_cast<float>(index) * step + static_cast<float>(kReportFrameLeft));
}

std::optional<int> reportValueY(float value, float lo, float hi) {
    // The range is formed in double so that hi - lo cannot overflow float; an infinite or NaN
    // range is rejected.
    const double range = static_cast<double>(hi) - static_cast<double>(lo);
    if (range == 0.0 || !std::isfinite(range)) {
        return std::nullopt;
    }
    // Multiplying before dividing lands the range's ends exactly on the edges.
    const double y =
        kReportPlotHeight * (static_cast<double>(value) - lo) / range + kReportFrameBottom;
    // Values far off the axis are held at ±1e6 before truncation.
    return fmt::truncToInt(std::clamp(y, -kCoordinateLimit, kCoordinateLimit));
}

float reportPlotValue(const ChannelValues& sample, Channel channel, bool tempInF,
                      float velocityFactor) {
    const float stored = sample[channel];
    switch (describe(channel).quantity) {
    case Quantity::Temperature:
        // Temperature is converted to the shown unit first, then raised to the no-reading floor.
        return std::max(fmt::shownTemperature(stored, tempInF), kNoDataFloor);
    case Quantity::Velocity:
        return std::max(stored * velocityFactor, kNoDataFloor);
    case Quantity::Flow:
        // Flow values are plotted exactly as stored, with no floor.
        break;
    }
    return stored;
}

AxisValues unzoomedAxisValues(const YAxis& axis) {
    AxisValues values{};
    for (std::size_t i = 0; i < kAxisValueCount; ++i) {
        const std::int64_t divisions =
            static_cast<std::int64_t>(axis.yOffset) + static_cast<std::int64_t>(i);
        values[i] = static_cast<float>(divisions * axis.yGain);
    }
    return values;
}

int reportTimeMarkSample(int mark, int count) {
    // At mark 4 the sample is 4 × (count / 4), which can be below count - 1 when count is not a
    // multiple of 4.
    return mark * (count / kMarkDivisor);
}

int reportOriginDrop(int printableHeight) {
    // Example: printable height 1000 needs 120, which is capped at 80 (footer at 100 minus depth
    // 20). Height 1200 needs less than 0, so the drop is 0.
    const int needed = kReportContentTop - printableHeight;
    return std::clamp(needed, 0, kReportFooterY - kReportFooterDepth);
}

ReportPage layoutReportPage(const Recording& recording, const ReportChoices& choices,
                            const PageExtent& paper) {
    ReportPage page;
    const int count = recording.sampleCount();
    page.frameOnly = count < 1;
    if (page.frameOnly) {
        return page;
    }

    const AxisValues axisValues = unzoomedAxisValues(recording.yAxis);
    const float lo = axisValues.front();
    const float hi = axisValues.back();
    const bool tempInF = recording.units.tempInF != 0;
    // One sample draws no segment, and neither does an axis without a range.
    if (count >= 2 && reportValueY(lo, lo, hi).has_value()) {
        for (const ChannelDescriptor& entry : kChannelDescriptors) {
            if (!choices.channels.shows(entry.channel)) {
                continue;
            }
            ChannelCurve curve{entry.channel, reportCurveColour(entry.channel), {}};
            // The reserve uses the vector's size, while the loop runs to sampleCount.
            curve.points.reserve(recording.samples.size());
            for (int i = 0; i < count; ++i) {
                const float v =
                    reportPlotValue(recording.samples[static_cast<std::size_t>(i)], entry.channel,
                                    tempInF, recording.units.velocityFactor);
                curve.points.push_back({reportSampleX(i, count), *reportValueY(v, lo, hi)});
            }
            page.curves.push_back(std::move(curve));
        }
    }

    // Curves are drawn before these masks, which cover the frame top to the paper top and the
    // paper bottom to the frame bottom. The max and min keep each rectangle from inverting when a
    // paper edge lies inside the frame.
    page.masks = {
        PageRect{paper.left, paper.right, kReportFrameTop, std::max(paper.top, kReportFrameTop)},
        PageRect{paper.left, paper.right, std::min(paper.bottom, kReportFrameBottom),
                 kReportFrameBottom}};

    page.title = PageText{kReportTitle, {kReportTitleX, kReportTitleY}, ReportFont::Title};
    for (const ChannelDescriptor& entry : kChannelDescriptors) {
        if (choices.channels.shows(entry.channel)) {
            const int x = kLegendFirstX + kLegendStep * static_cast<int>(entry.channel);
            page.legend.push_back(PageText{entry.name, {x, kReportLegendY}});
        }
    }
    for (std::size_t k = 0; k < kAxisValueCount; ++k) {
        // Labels step 80 upward from y = 210, ending at 1010.
        const int y = kReportAxisLabelBottomY + static_cast<int>(k) * kReportAxisLabelStep;
        page.axisLabels.push_back(
            PageText{fmt::printfValue(kAxisLabelFormat, axisValues[k]), {kReportAxisLabelX, y}});
    }
    for (int j = 0; j < kReportTimeMarkCount; ++j) {
        const CalendarTime at =
            sampleTime(recording, static_cast<std::size_t>(reportTimeMarkSample(j, count)));
        page.timeMarks.push_back(
            PageText{formatLocalTime(at, kClockFormat),
                     {kReportTimeMarkX[static_cast<std::size_t>(j)], kReportTimeMarkY}});
    }
    const int gridStep = kReportPlotHeight / kGridLineCount;
    for (int k = 1; k <= kGridLineCount; ++k) {
        // Lines run from y = 280 up to 1000, the frame's top edge.
        const int y = kReportFrameBottom + k * gridStep;
        page.grid.push_back(PageLine{{kReportGridRight, y}, {kReportGridLeft, y}});
    }
    for (const int x : kReportGridVerticalX) {
        page.grid.push_back(PageLine{{x, kReportFrameBottom}, {x, kReportFrameTop}});
    }
    // The footer shows the report's own printedAt time, not a time from the recording.
    page.footer = PageText{formatLocalTime(choices.printedAt, kDateMinuteFormat),
                           {kReportFooterX, kReportFooterY}};
    return page;
}

} // namespace quelm
