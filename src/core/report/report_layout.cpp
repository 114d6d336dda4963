#include "core/report/report_layout.h"

#include "core/common/channel_descriptors.h"
#include "core/common/local_time.h"
#include "core/common/value_format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quelm {

namespace {

constexpr float kNoDataFloor = kNoData;
constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr int kMarkDivisor = 4;
constexpr int kGridLineCount = 10;
constexpr const char* kAxisLabelFormat = "%.1f";

// A value far off the plot can map to any y; its line only has to leave the
// plot in the right direction. Holding y this far out keeps the coordinates
// small enough for every paint device while the visible part of such a line
// moves by less than a unit.
constexpr double kCoordinateLimit = 1.0e6;

// The channels' names side by side above the frame, in channel order.
constexpr int kLegendFirstX = -600;
constexpr int kLegendStep = 100;

std::int64_t saturatingMultiply(std::int64_t a, std::int64_t b) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    if (a == 0 || b == 0) {
        return 0;
    }
    const bool negative = (a < 0) != (b < 0);
    // Compare magnitudes as unsigned so that the lowest value has one too.
    const auto magnitude = [](std::int64_t v) {
        return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v)
                     : static_cast<std::uint64_t>(v);
    };
    const std::uint64_t ma = magnitude(a);
    const std::uint64_t mb = magnitude(b);
    const std::uint64_t limit = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(min)
                                         : static_cast<std::uint64_t>(max);
    if (ma > limit / mb) {
        return negative ? min : max;
    }
    const std::uint64_t product = ma * mb;
    return negative ? static_cast<std::int64_t>(std::uint64_t{0} - product)
                    : static_cast<std::int64_t>(product);
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    if (b > 0 && a > max - b) {
        return max;
    }
    if (b < 0 && a < min - b) {
        return min;
    }
    return a + b;
}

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
    return Rgb{0, 0, 0};
}

int reportSampleX(int index, int count) {
    const float step = static_cast<float>(kReportPlotWidth) / static_cast<float>(count - 1);
    return fmt::truncToInt(static_cast<float>(index) * step + static_cast<float>(kReportFrameLeft));
}

std::optional<int> reportValueY(float value, float lo, float hi) {
    const double range = static_cast<double>(hi) - static_cast<double>(lo);
    if (range == 0.0 || !std::isfinite(range)) {
        return std::nullopt;
    }
    // Multiplying before dividing lands the range's ends exactly on the edges.
    const double y =
        kReportPlotHeight * (static_cast<double>(value) - lo) / range + kReportFrameBottom;
    return fmt::truncToInt(std::clamp(y, -kCoordinateLimit, kCoordinateLimit));
}

float reportPlotValue(const ChannelValues& sample, Channel channel, bool tempInF,
                      float velocityFactor) {
    const float stored = sample[channel];
    switch (describe(channel).quantity) {
    case Quantity::Temperature:
        return std::max(fmt::shownTemperature(stored, tempInF), kNoDataFloor);
    case Quantity::Velocity:
        return std::max(stored * velocityFactor, kNoDataFloor);
    case Quantity::Flow:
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

std::int64_t reportTimeMarkOffset(int mark, std::int64_t count, std::int64_t intervalMs) {
    const std::int64_t samplesPerMark = count / kMarkDivisor;
    const std::int64_t ms =
        saturatingMultiply(saturatingMultiply(mark, samplesPerMark), intervalMs);
    return ms / kMillisecondsPerSecond;
}

int reportOriginDrop(int printableHeight) {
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
        const int y = kReportAxisLabelBottomY + static_cast<int>(k) * kReportAxisLabelStep;
        page.axisLabels.push_back(
            PageText{fmt::printfValue(kAxisLabelFormat, axisValues[k]), {kReportAxisLabelX, y}});
    }
    const std::int64_t intervalMs = std::int64_t{recording.sampleRate} * kMillisecondsPerSecond;
    for (int j = 0; j < kReportTimeMarkCount; ++j) {
        const std::int64_t at =
            saturatingAdd(recording.start.seconds, reportTimeMarkOffset(j, count, intervalMs));
        page.timeMarks.push_back(
            PageText{formatLocalTime(at, kClockFormat),
                     {kReportTimeMarkX[static_cast<std::size_t>(j)], kReportTimeMarkY}});
    }
    const int gridStep = kReportPlotHeight / kGridLineCount;
    for (int k = 1; k <= kGridLineCount; ++k) {
        const int y = kReportFrameBottom + k * gridStep;
        page.grid.push_back(PageLine{{kReportGridRight, y}, {kReportGridLeft, y}});
    }
    for (const int x : kReportGridVerticalX) {
        page.grid.push_back(PageLine{{x, kReportFrameBottom}, {x, kReportFrameTop}});
    }
    page.footer = PageText{formatLocalTime(choices.printedAt, kDateMinuteFormat),
                           {kReportFooterX, kReportFooterY}};
    return page;
}

} // namespace quelm
