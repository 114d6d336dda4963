#include "core/realtime/live_graph.h"

#include "core/realtime/y_axis_fit.h"

#include "support/recorded_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace quelm {
namespace {

constexpr int kUpper = 94;  // graph bar height
constexpr int kLower = 104; // alarm panel height with its margin

// A plot of the given width and height, placed as the view places it.
PlotRect plotOf(int width, int height) {
    return livePlotRect(width + live_graph::kPlotLeft + live_graph::kPlotRightMargin,
                        height + kUpper + live_graph::kPlotTopGap + kLower +
                            live_graph::kPlotBottomGap,
                        kUpper, kLower);
}

class LiveGraphTest : public ::testing::Test {
protected:
    // 792 pixels across 100 positions: exactly 8 pixels per sample.
    static constexpr int kWidth = 792;
    static constexpr int kHeight = 400;

    // A recording of `count` samples of `value` takes the store.
    void record(int count, float value = 50.0f) {
        recorded_.recorder.stop().addMany(count, [value](int) {
            return ChannelValues{value, value, value / 10, value, value};
        });
    }
    const LiveGraphFrame& paint() { return graph_->layout(plot_); }
    IntPoint at(int sampleX, int y) const { return {plot_.left + sampleX, y}; }
    // A drag with motion from a to b, painting before and after.
    ButtonUp drag(IntPoint a, IntPoint b) {
        paint();
        graph_->buttonDown(a);
        graph_->pointerMoved(b);
        ButtonUp up = graph_->buttonUp(b);
        paint();
        return up;
    }

    test::RecordedStore recorded_;
    const LiveSampleStore& store_ = recorded_.store;
    DisplayUnitState units_;
    GraphChannels channels_;
    YScale yScale_;
    std::unique_ptr<LiveGraph> graph_ =
        std::make_unique<LiveGraph>(recorded_.control, units_, channels_, yScale_);
    PlotRect plot_ = plotOf(kWidth, kHeight);
};

TEST(LivePlotRect, FollowsTheClientAndThePanelHeights) {
    EXPECT_EQ(livePlotRect(1000, 800, 94, 104), (PlotRect{309, 124, 950, 644}));
    const IntPoint inside{400, 300};
    const PlotRect plot{309, 124, 950, 644};
    EXPECT_EQ(clampToPlot(inside, plot), inside);
    EXPECT_EQ(clampToPlot({0, 0}, plot), (IntPoint{309, 124}));
    EXPECT_EQ(clampToPlot({5000, 5000}, plot), (IntPoint{950, 644}));
}

TEST(LiveXScale, CompressionCountsComeFromSinglePrecision) {
    LiveXScale scale;
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i) {
        compressXScale(scale, 700);
        counts.push_back(scale.samplesAcross);
    }
    EXPECT_EQ(counts, (std::vector<int>{110, 120, 131, 143}));
}

TEST(LivePlottedValue, FollowsTheDisplayRules) {
    DisplayUnitState celsius;
    DisplayUnitState fahrenheitKmh;
    fahrenheitKmh.tempInF = 1;
    fahrenheitKmh.velocityFactor = 3.6f;
    struct Case {
        Channel channel;
        float stored;
        const DisplayUnitState& units;
        float plotted;
    };
    const Case cases[] = {
        {AirT, 20.0f, fahrenheitKmh, 68.0f},
        {AirT, 22.46f, celsius, 22.5f},     // rounded to a tenth
        {AirT, -22.46f, celsius, -22.5f},   // halves away from zero
        {IrT, 22.46f, celsius, 22.4f},      // cut to a tenth
        {AirV, 1.04f, fahrenheitKmh, 3.7f}, // 3.744 cut in km/h
        {AirV, 1.047f, celsius, 1.047f},    // m/s as stored
        {Cfm, 123.456f, fahrenheitKmh, 123.456f},
        {AirT, kNoData, fahrenheitKmh, kNoData}, // -16168 F raised to the floor
        {IrT, -1.0e9f, celsius, kNoData},
        {AirV, kNoData, fahrenheitKmh, kNoData},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(plottedValue(c.channel, c.stored, c.units), c.plotted, 1e-4)
            << "channel " << c.channel << " value " << c.stored;
    }
}

TEST_F(LiveGraphTest, EmptyRecordingShowsTwelveDivisionsAndBlankReadout) {
    const LiveGraphFrame& f = paint();
    EXPECT_TRUE(f.blankReadout);
    ASSERT_EQ(f.verticalLineCount, 13);
    EXPECT_EQ(f.verticalLines[1], kWidth / 12);
    EXPECT_EQ(f.verticalLines[12], kWidth);
    EXPECT_EQ(f.horizontalLines[0], kHeight / 10);
    EXPECT_EQ(f.timeLabelCount, 0);
    for (const auto& curve : f.curves) {
        EXPECT_TRUE(curve.empty());
    }
}

TEST_F(LiveGraphTest, FullViewGridLabelsAndCurves) {
    recorded_.recorder.startNextAt(1'700'000'000, 2);
    record(10, 25.0f);
    const LiveGraphFrame& f = paint();
    ASSERT_EQ(f.verticalLineCount, 14);
    // D = 132, S = trunc(132 / 8) = 16 samples per division.
    EXPECT_EQ(f.verticalLines[1], 128);
    EXPECT_EQ(f.verticalLines[13], 13 * 128);
    // Five time labels: lines 12, 9, 6, 3, then the first just inside the plot.
    ASSERT_EQ(f.timeLabelCount, 5);
    EXPECT_EQ(f.timeLabels[0].x, plot_.left + 12 * 128);
    EXPECT_EQ(f.timeLabels[3].x, plot_.left + 3 * 128);
    EXPECT_EQ(f.timeLabels[4].x, plot_.left + 2);
    EXPECT_EQ(f.timeLabels[4].text, "22:13:20");
    EXPECT_EQ(f.timeLabels[3].text, "22:14:56"); // 3 x 16 samples of 2 s later
    // Default Y axis 0..100: a value of 25 lies a quarter up.
    ASSERT_EQ(f.curves[AirT].size(), 10u);
    EXPECT_EQ(f.curves[AirT][9], (IntPoint{72, 300}));
    EXPECT_EQ(f.curves[AirV][1], (IntPoint{8, 390})); // 2.5 m/s
    EXPECT_EQ(f.yLabels[0].text, "0.00");
    EXPECT_EQ(f.yLabels[10].text, "100.00");
    EXPECT_EQ(f.yLabels[10].x, 17); // indent 2: 2 x 7.5 + 2
    EXPECT_EQ(f.yLabels[1].x, 24);  // indent 3
    EXPECT_EQ(f.yLabels[0].tickY, kHeight + 31 - 1);
    EXPECT_EQ(f.yLabels[10].tickY, kHeight + 31 - (10 * (kHeight - 1)) / 10 - 1);
    EXPECT_EQ(f.yLabels[5].textY, kHeight + 31 - (5 * (kHeight - 2)) / 10 - 8);
    EXPECT_FALSE(f.blankReadout);
}

TEST_F(LiveGraphTest, HiddenChannelsHaveNoCurve) {
    channels_.press(ChannelButton::AirV);
    record(5);
    const LiveGraphFrame& f = paint();
    EXPECT_FALSE(f.shown[AirT]);
    EXPECT_TRUE(f.curves[AirT].empty());
    EXPECT_TRUE(f.shown[AirV]);
    EXPECT_EQ(f.curves[AirV].size(), 5u);
    EXPECT_FALSE(f.shown[Cfm]);
    EXPECT_FALSE(f.shown[Cmm]);
}

TEST_F(LiveGraphTest, YLabelsFollowGainAndOffset) {
    yScale_ = {1, -5};
    const LiveGraphFrame& f = paint();
    EXPECT_EQ(f.yLabels[0].text, "-5.00");
    EXPECT_EQ(f.yLabels[5].text, "0.00");
    EXPECT_EQ(f.yLabels[10].text, "5.00");
}

TEST_F(LiveGraphTest, MinusOneThousandIsIndentedOnePitch) {
    yScale_ = {500, -5};
    const LiveGraphFrame& f = paint();
    ASSERT_EQ(f.yLabels[2].text, "-1500.00");
    ASSERT_EQ(f.yLabels[3].text, "-1000.00");
    EXPECT_EQ(f.yLabels[2].x, 2); // no pitch: 0 x 7.5 + 2
    EXPECT_EQ(f.yLabels[3].x, 9); // one pitch, as for -500
    EXPECT_EQ(f.yLabels[4].x, 9);
}

TEST_F(LiveGraphTest, InvalidSamplesLeaveAtTheBottomAndComeBack) {
    recorded_.recorder.stop()
        .add({50.0f, 50.0f, 5.0f, 50.0f, 50.0f})
        .add({kNoData, kNoData, kNoData, 1.0f, 1.0f})
        .add({50.0f, 50.0f, 5.0f, 50.0f, 50.0f});
    const LiveGraphFrame& f = paint();
    EXPECT_EQ(f.curves[AirT][0].y, 200);
    EXPECT_EQ(f.curves[AirT][1].y, kHeight + 9000 * kHeight / 100);
    EXPECT_EQ(f.curves[AirT][2].y, 200);
}

TEST_F(LiveGraphTest, CompressionAtTheHundredAndFirstSample) {
    plot_ = plotOf(700, kHeight);
    record(100);
    paint();
    EXPECT_EQ(graph_->xScale().samplesAcross, 100);
    record(101);
    const LiveGraphFrame& f = paint();
    EXPECT_EQ(graph_->xScale().samplesAcross, 110);
    // The last sample lands near eleven twelfths of the width.
    EXPECT_NEAR(f.curves[AirT][100].x, 700 * 11 / 12, 7);
}

TEST_F(LiveGraphTest, FirstSampleOfANewRecordingResetsTheXScale) {
    record(300);
    paint();
    drag(at(100, 200), at(400, 300));
    ASSERT_GT(graph_->xScale().samplesAcross, 300);
    ASSERT_EQ(graph_->zoomDepth(), 1);
    record(1);
    paint();
    EXPECT_EQ(graph_->xScale().samplesAcross, 100);
    EXPECT_TRUE(graph_->fullView());
    EXPECT_EQ(graph_->zoomDepth(), 0);
    EXPECT_EQ(graph_->scrollOffset(), 0);
}

TEST_F(LiveGraphTest, NearestSampleUnderThePointer) {
    record(50);
    paint();
    // 8 pixels per sample: 28 pixels in is a tie between samples 3 and 4.
    const std::pair<int, std::optional<int>> cases[] = {
        {27, 3}, {28, 3}, {29, 4}, {-40, 0}, {0, 0}, {8 * 49, 49}, {8 * 60, std::nullopt}};
    for (const auto& [x, sample] : cases) {
        EXPECT_EQ(graph_->pointerMoved(at(x, 300)).readoutSample, sample) << x;
    }
}

TEST_F(LiveGraphTest, CursorLineMovesAndIsKeptAcrossACommit) {
    record(5);
    paint();
    PointerMove first = graph_->pointerMoved(at(10, 300));
    EXPECT_FALSE(first.eraseCursorX);
    EXPECT_EQ(first.cursorX, plot_.left + 10);
    PointerMove second = graph_->pointerMoved(at(20, 5000)); // clamped, still draws
    EXPECT_EQ(second.eraseCursorX, plot_.left + 10);
    EXPECT_EQ(second.cursorX, plot_.left + 20);

    recorded_.recorder.add({50.0f, 50.0f, 5.0f, 50.0f, 50.0f}); // a commit repaints: drawn again
    EXPECT_EQ(paint().cursorLineX, 20);
    EXPECT_FALSE(recorded_.control.cursorPending()) << "the graph said it drew the line";
    EXPECT_FALSE(graph_->cursorFresh());
    // Any other repaint removes it.
    EXPECT_FALSE(paint().cursorLineX);
    EXPECT_TRUE(graph_->cursorFresh());
    EXPECT_FALSE(graph_->pointerMoved(at(30, 300)).eraseCursorX);
}

TEST_F(LiveGraphTest, NothingHappensWithoutSamples) {
    paint();
    EXPECT_FALSE(graph_->buttonDown(at(10, 200)));
    EXPECT_FALSE(graph_->pointerMoved(at(100, 300)).handled);
    EXPECT_FALSE(graph_->buttonUp(at(100, 300)).handled);
    EXPECT_TRUE(graph_->fullView());
}

TEST_F(LiveGraphTest, ClickWithoutMotionNeitherZoomsNorLeavesTheFullView) {
    record(50);
    paint();
    graph_->buttonDown(at(100, 200));
    const ButtonUp up = graph_->buttonUp(at(100, 200));
    EXPECT_TRUE(up.handled);
    EXPECT_FALSE(up.repaint);
    EXPECT_TRUE(graph_->fullView());
    EXPECT_EQ(graph_->zoomDepth(), 0);
}

TEST_F(LiveGraphTest, DragShowsAndMovesItsFrame) {
    record(50);
    paint();
    const IntPoint a = at(100, 200);
    graph_->buttonDown(a);
    PointerMove m1 = graph_->pointerMoved(at(200, 300));
    EXPECT_FALSE(m1.eraseFrame);
    EXPECT_EQ(m1.drawFrame, (FrameCorners{a, at(200, 300)}));
    EXPECT_TRUE(graph_->dragShown());
    PointerMove m2 = graph_->pointerMoved(at(250, 9999));
    EXPECT_EQ(m2.eraseFrame, (FrameCorners{a, at(200, 300)}));
    EXPECT_EQ(m2.drawFrame, (FrameCorners{a, IntPoint{plot_.left + 250, plot_.bottom}}));
    PointerMove m3 = graph_->pointerMoved(a); // back on the anchor: frame gone
    EXPECT_TRUE(m3.eraseFrame);
    EXPECT_FALSE(m3.drawFrame);
    EXPECT_FALSE(graph_->dragFrame());
}

TEST_F(LiveGraphTest, ZoomIntoARectangle) {
    record(100);
    const ButtonUp up = drag(at(200, plot_.top + 100), at(400, plot_.top + 300));
    EXPECT_TRUE(up.repaint);
    EXPECT_TRUE(up.eraseFrame);
    EXPECT_FALSE(graph_->fullView());
    EXPECT_EQ(graph_->zoomDepth(), 1);
    EXPECT_FALSE(graph_->dragShown());
    // 200 pixels widened to 792: samples 25 to 50 fill the plot.
    EXPECT_NEAR(graph_->levelStep(), 8.0 * 792 / 200, 1e-9);
    EXPECT_NEAR(graph_->levelOrigin(), -200.0 * 792 / 200, 1e-9);
    EXPECT_EQ(graph_->firstVisibleSample(), 25);
    EXPECT_EQ(paint().scrollMaximum, 100);
    // Values 25 to 75 of the 0..100 axis.
    EXPECT_NEAR(graph_->levelGrid()[0], 25.0f, 1e-4);
    EXPECT_NEAR(graph_->levelGrid()[10], 75.0f, 1e-4);
    EXPECT_EQ(paint().yLabels[1].text, "30.00");
    // A value of 50 sits mid-height; the grid lines start at the first visible sample.
    const LiveGraphFrame& f = paint();
    EXPECT_EQ(f.curves[AirT][30].y, 200);
    EXPECT_EQ(f.curves[AirT][25].x, 0);
    EXPECT_EQ(f.verticalLines[0], 0);
    // Six samples between lines (190 pixels): five of the ten fall inside the plot.
    EXPECT_EQ(f.verticalLines[1], 190);
    EXPECT_EQ(f.timeLabelCount, 5);
}

TEST_F(LiveGraphTest, RightToLeftDragZoomsIntoTheSameArea) {
    record(100);
    drag(at(200, plot_.top + 100), at(400, plot_.top + 300));
    const double origin = graph_->levelOrigin();
    const double step = graph_->levelStep();
    const GridValues grid = graph_->levelGrid();

    graph_->undoZoom();
    drag(at(400, plot_.top + 300), at(200, plot_.top + 100));
    EXPECT_EQ(graph_->zoomDepth(), 1);
    EXPECT_DOUBLE_EQ(graph_->levelOrigin(), origin);
    EXPECT_DOUBLE_EQ(graph_->levelStep(), step);
    EXPECT_EQ(graph_->levelGrid(), grid);
}

TEST_F(LiveGraphTest, ZoomRefusals) {
    struct Case {
        const char* name;
        int yGain;
        int fromX, fromY, toX, toY;
    };
    // Heights in pixels: a division is (gain x 10) x height / 400 / 10.
    const Case cases[] = {
        {"zero width", 10, 100, 50, 100, 300},
        {"zero height", 10, 100, 50, 300, 50},
        {"division of 0.1 or less", 1, 100, 50, 300, 90}, // 40 px of 10 units: 0.1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        yScale_.yGain = c.yGain;
        graph_ = std::make_unique<LiveGraph>(recorded_.control, units_, channels_, yScale_);
        record(100);
        const ButtonUp up = drag(at(c.fromX, plot_.top + c.fromY), at(c.toX, plot_.top + c.toY));
        EXPECT_EQ(graph_->zoomDepth(), 0);
        // A refused drag with motion still leaves the full view.
        EXPECT_TRUE(up.repaint);
        EXPECT_FALSE(graph_->fullView());
    }
}

TEST_F(LiveGraphTest, ZoomStopsWhenSamplesArePlotWidthApart) {
    record(100);
    // Narrow rectangles: each widens the level about 8 times.
    int accepted = 0;
    for (int i = 0; i < 10; ++i) {
        drag(at(0, plot_.top + 1), at(100, plot_.bottom - 1));
        accepted = graph_->zoomDepth();
    }
    EXPECT_GE(graph_->levelStep(), kWidth);
    EXPECT_LT(accepted, 10);
    const int depth = graph_->zoomDepth();
    drag(at(0, plot_.top + 1), at(100, plot_.bottom - 1));
    EXPECT_EQ(graph_->zoomDepth(), depth);
}

TEST_F(LiveGraphTest, NinetyNineLevelsAtMost) {
    yScale_.yGain = 100000;
    record(5000);
    for (int i = 0; i < 120; ++i) {
        // Wide and tall: each level takes little, so only the depth limit stops it.
        drag(at(1, plot_.top + 1), at(kWidth - 1, plot_.bottom - 1));
    }
    EXPECT_EQ(graph_->zoomDepth(), kMaxGraphZoomDepth);
    const LiveGraphFrame& f = paint();
    EXPECT_EQ(f.curves[AirT].size(), 5000u);
    EXPECT_GT(graph_->levelStep(), graph_->xScale().savedPixelsPerSample);
}

TEST_F(LiveGraphTest, UndoZoomReturnsToTheFullView) {
    record(100);
    drag(at(200, plot_.top + 100), at(400, plot_.top + 300));
    graph_->trackThumb(10);
    graph_->undoZoom();
    const LiveGraphFrame& f = paint();
    EXPECT_TRUE(graph_->fullView());
    EXPECT_EQ(graph_->zoomDepth(), 0);
    EXPECT_EQ(graph_->scrollOffset(), 0);
    EXPECT_FALSE(f.zoomed);
    EXPECT_EQ(f.curves[AirT][99].x, 99 * 8);
}

TEST_F(LiveGraphTest, ThumbShiftsTheZoomedCurve) {
    record(100);
    drag(at(200, plot_.top + 100), at(400, plot_.top + 300));
    ASSERT_EQ(graph_->firstVisibleSample(), 25);
    // Thumb at 35: the data move left by 11 samples, and the bar stays there.
    EXPECT_EQ(graph_->trackThumb(35), 35);
    EXPECT_EQ(graph_->scrollOffset(), -9);
    EXPECT_EQ(graph_->scrollBarPosition(), 35);
    const LiveGraphFrame& f = paint();
    EXPECT_EQ(f.curves[AirT][34].x, 0);
    // Zooming again works on what is shown: the scroll folds into the new level.
    drag(at(0, plot_.top + 100), at(396, plot_.top + 300));
    EXPECT_EQ(graph_->scrollOffset(), 0);
    EXPECT_EQ(paint().curves[AirT][34].x, 0);
}

TEST_F(LiveGraphTest, DragCancelOutsideTheGraph) {
    record(50);
    paint();
    struct Case {
        IntPoint pointer;
        bool cancels;
    };
    const int clientRight = plot_.right + live_graph::kPlotRightMargin;
    const Case cases[] = {
        {{plot_.left - 49, 300}, false},   {{plot_.left - 50, 300}, true},
        {{clientRight - 21, 300}, false},  {{clientRight - 20, 300}, true},
        {{400, plot_.top - 2}, false},     {{400, plot_.top - 3}, true},
        {{400, plot_.bottom + 19}, false}, {{400, plot_.bottom + 20}, true},
    };
    for (const Case& c : cases) {
        graph_->buttonDown(at(100, 200));
        graph_->pointerMoved(at(150, 250));
        EXPECT_EQ(graph_->dragCancelTick(c.pointer, clientRight, 2000), c.cancels)
            << c.pointer.x << "," << c.pointer.y;
        if (c.cancels) {
            EXPECT_FALSE(graph_->dragShown());
            // The button up that follows no longer zooms.
            EXPECT_FALSE(graph_->buttonUp(at(300, 300)).repaint);
        } else {
            graph_->buttonUp(at(150, 250));
            graph_->undoZoom();
        }
    }
    // No drag under way: ticks do nothing.
    EXPECT_FALSE(graph_->dragCancelTick({0, 0}, clientRight, 2000));
    // A client that ends above B + 20 cancels at its bottom.
    graph_->buttonDown(at(100, 200));
    EXPECT_TRUE(graph_->dragCancelTick({400, plot_.bottom}, clientRight, plot_.bottom));
}

TEST_F(LiveGraphTest, NoPlotAreaDrawsAndHandlesNothing) {
    record(20);
    plot_ = plotOf(0, kHeight);
    const LiveGraphFrame& f = paint();
    EXPECT_EQ(f.verticalLineCount, 0);
    EXPECT_TRUE(f.curves[AirT].empty());
    EXPECT_FALSE(graph_->buttonDown(at(0, 200)));
}

TEST_F(LiveGraphTest, VisibleSamplesAreTheWholeRecordingOrTheZoomedStretch) {
    EXPECT_EQ(graph_->visibleSamples(), SampleSpan{}) << "nothing recorded";
    record(100);
    paint();
    EXPECT_EQ(graph_->visibleSamples(), (SampleSpan{0, 100}));
    // Samples 25 to 50 fill the plot, as ZoomIntoARectangle shows.
    drag(at(200, plot_.top + 100), at(400, plot_.top + 300));
    EXPECT_EQ(graph_->visibleSamples(), (SampleSpan{25, 26}));
    // Thumb at 35: sample 34 comes first.
    graph_->trackThumb(35);
    paint();
    EXPECT_EQ(graph_->visibleSamples(), (SampleSpan{34, 26}));
    graph_->undoZoom();
    paint();
    EXPECT_EQ(graph_->visibleSamples(), (SampleSpan{0, 100}));
}

TEST_F(LiveGraphTest, VisibleStatisticsFollowTheZoom) {
    recorded_.recorder.addMany(100, [](int i) {
        const auto v = static_cast<float>(i);
        return ChannelValues{v, v, v, v, v};
    });
    paint();
    EXPECT_DOUBLE_EQ(graph_->visibleStatistics().channels[Cfm].mean, 49.5);
    drag(at(200, plot_.top + 100), at(400, plot_.top + 300));
    const StretchStatistics zoomed = graph_->visibleStatistics();
    EXPECT_EQ(zoomed.span, (SampleSpan{25, 26}));
    EXPECT_DOUBLE_EQ(zoomed.channels[Cfm].minimum, 25);
    EXPECT_DOUBLE_EQ(zoomed.channels[Cfm].maximum, 50);
    EXPECT_EQ(zoomed.seconds, 25);
}

TEST_F(LiveGraphTest, EdgeMarksWhereReadingsLeaveThePlot) {
    // AirT above the 0..100 axis, IRT without a reading (its line drops to the bottom), AirV
    // inside, CFM above, CMM below zero, which is no reading either.
    recorded_.recorder.addMany(10, [](int) {
        return ChannelValues{150.0f, kNoData, 5.0f, 870.0f, kNoData};
    });
    const LiveGraphFrame& f = paint();
    std::vector<std::pair<Channel, PlotEdge>> marked;
    for (const EdgeMark& mark : f.edgeMarks) {
        marked.emplace_back(mark.channel, mark.edge);
    }
    // Ten samples 8 pixels apart reach over slots 0 to 6: AirT and CFM in a column in each.
    ASSERT_EQ(f.edgeMarks.size(), 14u);
    for (std::size_t i = 0; i < marked.size(); i += 2) {
        EXPECT_EQ(marked[i], std::make_pair(AirT, PlotEdge::Top));
        EXPECT_EQ(marked[i + 1], std::make_pair(Cfm, PlotEdge::Top));
        EXPECT_EQ(f.edgeMarks[i + 1].row, 1);
    }
    EXPECT_EQ(f.edgeMarks.front().x, 6);

    // An axis that holds them leaves no mark; hidden channels leave none either.
    yScale_ = YScale{100, 0};
    EXPECT_TRUE(paint().edgeMarks.empty());
    yScale_ = YScale{};
    channels_.press(ChannelButton::AirV);
    EXPECT_TRUE(paint().edgeMarks.empty());
}

TEST_F(LiveGraphTest, ZoomedEdgeMarksComeFromTheSamplesOnScreen) {
    // A value of 50 lies above the zoomed band 25..75 only where it is 80.
    recorded_.recorder.addMany(100, [](int i) {
        const float v = i == 40 ? 80.0f : 50.0f;
        return ChannelValues{v, kNoData, kNoData, kNoData, kNoData};
    });
    drag(at(200, plot_.top + 100), at(400, plot_.top + 300));
    const LiveGraphFrame& f = paint();
    ASSERT_EQ(f.edgeMarks.size(), 1u);
    // Sample 40 lies 15 samples of 31.68 pixels from sample 25, at column 475.
    EXPECT_EQ(f.edgeMarks[0], (EdgeMark{AirT, PlotEdge::Top, 474, 0}));
}

TEST_F(LiveGraphTest, AppendedColumnsHoldTheEdgeMarksSlotOfTheNewSamples) {
    record(30, 150.0f);
    paint();
    // Sample 29 at column 232, in the slot from 228: its arrow reaches back to 224.
    const PlotRect columns = graph_->appendedColumns(30);
    EXPECT_LE(columns.left, plot_.left + 228 - kEdgeMarkHalfWidth);
    EXPECT_GE(columns.right, plot_.left + 240);
}

TEST_F(LiveGraphTest, YAxisFitOfTheCurvesOnScreen) {
    EXPECT_FALSE(graph_->yAxisFit()) << "nothing recorded";
    recorded_.recorder.addMany(20, [](int) {
        return ChannelValues{21.0f, 24.0f, 3.0f, 870.0f, 24.6f};
    });
    paint();
    // CFM 870 takes gain 100 from 0.
    Result<YAxisIndices> fit = graph_->yAxisFit();
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit.value(), (YAxisIndices{6, 0}));
    // Without the flows, AirT, IRT and AirV fit 0..50.
    channels_.flow = false;
    paint();
    fit = graph_->yAxisFit();
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit.value(), (YAxisIndices{2, 0}));
}

TEST_F(LiveGraphTest, YAxisFitOfAZoomedGraphFitsThePartOnScreen) {
    recorded_.recorder.addMany(100, [](int) {
        return ChannelValues{50.0f, kNoData, kNoData, kNoData, kNoData};
    });
    // The middle half of the axis's height, 25 to 75 of 0 to 100, is on screen.
    drag(at(200, plot_.top + 100), at(400, plot_.top + 300));
    const Result<YAxisIndices> fit = graph_->yAxisFit();
    ASSERT_TRUE(fit);
    const YScale scale = yScaleFromIndices(fit.value());
    const GridValues full = fullViewGridValues(YScale{});
    const ValueRange shown =
        shownValues(scale, axisWindow(full[0], full[kTopGridLine], graph_->levelGrid()[0],
                                      graph_->levelGrid()[kTopGridLine]));
    EXPECT_EQ(scale, (YScale{5, 5})) << "5 x (5 + 2.5) = 37.5 .. 5 x (5 + 7.5) = 62.5";
    EXPECT_LE(shown.lowest, 50.0);
    EXPECT_GE(shown.highest, 50.0);
}
} // namespace
} // namespace quelm
