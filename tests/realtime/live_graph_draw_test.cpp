#include "realtime/live_graph_draw.h"
#include "realtime/live_graph_view_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

#include <memory>

namespace quelm {
namespace {

using namespace live_graph;

constexpr int kUpper = 94;
constexpr int kLower = 104;
constexpr int kViewTop = 30;
constexpr int kClientWidth = 1151; // plot 792 wide: 8 pixels per sample
constexpr int kClientHeight = 680; // plot 400 high

// Five channels of a small recording at known heights on the 0..100 axis.
class LiveGraphPixels : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kSamples; ++i) {
            store_.sampleCount = i;
            store_.writeStaging({23.0f, 47.0f, 6.5f, 83.0f, 91.0f});
        }
        store_.sampleCount = kSamples;
        store_.startTime = 1'700'000'000;
        store_.samplePeriodMs = 1000;
        look_.font = QApplication::font();
        look_.viewTop = kViewTop;
    }
    QImage render() {
        QImage image(kClientWidth, kClientHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        LiveGraphPainter().paint(painter, graph_, plot_, look_);
        return image;
    }
    static QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
    // y of a value on the default 0..100 axis, in view coordinates.
    int yOf(float value) const { return plot_.top + static_cast<int>(400 - value * 400 / 100); }

    static constexpr int kSamples = 20;
    LiveSampleStore store_;
    DisplayUnitState units_;
    GraphChannels channels_;
    YScale yScale_;
    LiveGraph graph_{store_, units_, channels_, yScale_};
    PlotRect plot_ = livePlotRect(kClientWidth, kClientHeight, kUpper, kLower);
    LiveGraphLook look_;
};

TEST_F(LiveGraphPixels, PlotGridCurvesAndStrips) {
    const QImage image = render();
    const int l = plot_.left;
    // Plot fill away from every line.
    EXPECT_EQ(at(image, l + 300, plot_.top + 13), kPlotBackground);
    // The second horizontal grid line (y = 80) is dotted grey from its start.
    const int gridY = plot_.top + 80;
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(at(image, l + x, gridY), x % 3 == 0 ? kGridColor : kPlotBackground) << x;
    }
    // Each channel's colour on its line at the height the Y scale gives.
    EXPECT_EQ(at(image, l + 12, yOf(23.0f)), kChannelColors[AirT]);
    EXPECT_EQ(at(image, l + 12, yOf(47.0f)), kChannelColors[IrT]);
    EXPECT_EQ(at(image, l + 12, yOf(6.5f)), kChannelColors[AirV]);
    EXPECT_EQ(at(image, l + 12, yOf(83.0f)), kChannelColors[Cfm]);
    EXPECT_EQ(at(image, l + 12, yOf(91.0f)), kChannelColors[Cmm]);
    // The curves end at the last sample (a line leaves out its end pixel).
    EXPECT_EQ(at(image, l + 8 * (kSamples - 1) - 1, yOf(23.0f)), kChannelColors[AirT]);
    EXPECT_EQ(at(image, l + 8 * kSamples + 3, yOf(23.0f)), kPlotBackground);
    // Label strip and right strip fills, away from the texts.
    EXPECT_EQ(at(image, kYStripLeft + 1, plot_.top - kYStripAbove + 1), kStripColor);
    EXPECT_EQ(at(image, plot_.right + 30, plot_.top + 200), kStripColor);
    // Legend band and each legend mark, 2 pixels wide, in view coordinates.
    const int lineY = plot_.top + kLegendLineBelow - kViewTop;
    for (std::size_t c = 0; c < kChannelCount; ++c) {
        const int x = l + kLegendLineStart + 25 + kLegendStep * static_cast<int>(c);
        EXPECT_EQ(at(image, x, lineY), kChannelColors[c]) << c;
    }
    EXPECT_EQ(at(image, kLegendBandLeft + 2, kLegendBandTop - kViewTop + 1), kStripColor);
    // The time band under the plot.
    EXPECT_EQ(at(image, l + 300, plot_.bottom + kTimeBandBelow - kViewTop + 1), kStripColor);
    // Nothing drawn left of the label strip.
    EXPECT_EQ(at(image, 100, 300).alpha(), 0);
}

TEST_F(LiveGraphPixels, HiddenChannelsLeaveNoLineAndNoLegend) {
    channels_.press(ChannelButton::AirV);
    const QImage image = render();
    const int lineY = plot_.top + kLegendLineBelow - kViewTop;
    EXPECT_EQ(at(image, plot_.left + 12, yOf(6.5f)), kChannelColors[AirV]);
    EXPECT_EQ(at(image, plot_.left + 12, yOf(23.0f)), kPlotBackground);
    EXPECT_EQ(at(image, plot_.left + kLegendLineStart + 25, lineY), kStripColor);
    EXPECT_EQ(at(image, plot_.left + kLegendLineStart + 225, lineY), kChannelColors[AirV]);
}

TEST_F(LiveGraphPixels, RightStripHasNoWidthInANarrowWindow) {
    plot_ = livePlotRect(260, kClientHeight, kUpper, kLower); // R = 210
    const QImage image = render();
    // It would start at 224, left of the label strip (226).
    EXPECT_EQ(at(image, 224, plot_.top - 20).alpha(), 0);
    EXPECT_EQ(at(image, 225, plot_.top - 20).alpha(), 0);
}

TEST_F(LiveGraphPixels, MarksDrawnTwiceLeaveThePictureAsItWas) {
    const QImage before = render();
    QImage image = before;
    {
        QPainter p(&image);
        drawCursorMark(p, plot_.left + 100, plot_);
        drawDragFrame(p, {{plot_.left + 50, plot_.top + 50}, {plot_.right, plot_.bottom}}, plot_);
    }
    EXPECT_NE(image, before);
    // The cursor dots turn the black plot white; the frame inverts the plot.
    EXPECT_EQ(at(image, plot_.left + 100, plot_.top).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(at(image, plot_.left + 300, plot_.top + 50).rgb(), QColor(Qt::white).rgb());
    {
        QPainter p(&image);
        drawDragFrame(p, {{plot_.right, plot_.bottom}, {plot_.left + 50, plot_.top + 50}}, plot_);
        drawCursorMark(p, plot_.left + 100, plot_);
    }
    EXPECT_EQ(image, before);
}

TEST_F(LiveGraphPixels, CoordinatesFarOutsideThePlotAreClipped) {
    // Deep zoom puts most samples millions of pixels away.
    store_.sampleCount = 3;
    store_.writeStaging({});
    QImage image(kClientWidth, kClientHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    LiveGraphFrame frame = graph_.layout(plot_);
    const IntPoint wild[] = {{INT_MIN, INT_MIN}, {200, 200}, {INT_MAX, INT_MAX}};
    frame.curves[AirT] = wild;
    QPainter painter(&image);
    LiveGraphPainter().draw(painter, frame, look_);
    EXPECT_EQ(at(image, plot_.left + 200, plot_.top + 200), kChannelColors[AirT]);
    EXPECT_EQ(at(image, plot_.left - 5, plot_.top + 100).alpha() == 0 ||
                  at(image, plot_.left - 5, plot_.top + 100) != kChannelColors[AirT],
              true);
}

} // namespace
} // namespace quelm
