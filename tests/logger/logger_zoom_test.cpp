// Plotted values, grid values, zoom refusals, the cursor's sample and the
// scroll offset of the "Graph" window.

#include "core/common/value_format.h"
#include "core/logger/logger_review.h"
#include "support/recording_builder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quelm {
namespace {

using test::constantRecording;
using test::makeRecording;

// The window's client area: plot 321..885 x 90..537 (W 564, H 447).
const LoggerPlotRect kPlot = loggerPlotRect(946, 598);

// The plot edges are inclusive. clampToPlot pulls each coordinate separately into left..right and
// top..bottom, so x 0 becomes 321 and y 1000 becomes 537, while a point inside stays put.
TEST(LoggerPlot, RectangleOfTheClientArea) {
    EXPECT_EQ(kPlot.left, 321);
    EXPECT_EQ(kPlot.top, 90);
    EXPECT_EQ(kPlot.right, 885);
    EXPECT_EQ(kPlot.bottom, 537);
    EXPECT_EQ(clampToPlot({0, 1000}, kPlot), (PlotPoint{321, 537}));
    EXPECT_EQ(clampToPlot({2000, -5}, kPlot), (PlotPoint{885, 90}));
    EXPECT_EQ(clampToPlot({500, 300}, kPlot), (PlotPoint{500, 300}));
}

TEST(LoggerPlot, PlottedValues) {
    struct Case {
        Channel channel;
        float stored;
        std::uint8_t tempInF;
        float factor;
        double plotted;
    };
    // AirT rounds to a tenth (21.25 to 21.3, -21.25 to -21.3), while IrT cuts to a tenth toward
    // zero (21.29 to 21.2, -21.25 to -21.2), and tempInF turns 20 into 68. On AirT and AirV, -9999
    // plots as -9000, as does NAN on AirT, while Cfm keeps -9999. At factor 1, Cmm and AirV keep
    // their values, but AirV 3.456 times 1.5, which is 5.184, plots as 5.1.
    const Case cases[] = {
        {AirT, 21.25f, 0, 1.0f, 21.3},      {IrT, 21.29f, 0, 1.0f, 21.2},
        {AirT, -21.25f, 0, 1.0f, -21.3},    {IrT, -21.25f, 0, 1.0f, -21.2},
        {AirT, 20.0f, 1, 1.0f, 68.0},       {AirV, -9999.0f, 0, 1.0f, -9000.0},
        {AirT, -9999.0f, 0, 1.0f, -9000.0}, {Cfm, -9999.0f, 0, 1.0f, -9999.0},
        {Cmm, 12.345f, 0, 1.0f, 12.345f},   {AirV, 3.456f, 0, 1.0f, 3.456f},
        {AirV, 3.456f, 0, 1.5f, 5.1},       {AirT, NAN, 0, 1.0f, -9000.0},
    };
    for (const Case& c : cases) {
        // Each case starts from a one-sample record of zeros and changes only the channel, unit
        // flag and velocity factor under test.
        Recording r = constantRecording(1, 0.0f);
        r.samples[0][c.channel] = c.stored;
        r.units.tempInF = c.tempInF;
        r.units.velocityFactor = c.factor;
        EXPECT_NEAR(plottedValue(r, 0, c.channel), c.plotted, 1e-6)
            << "channel " << c.channel << " value " << c.stored;
    }
}

TEST(LoggerPlot, GridValuesAndLevelZero) {
    struct Case {
        int gain;
        int offset;
        float bottom;
        float top;
    };
    const Case cases[] = {{1, 0, 0.0f, 10.0f}, {10, -5, -50.0f, 50.0f}, {100000, 5, 5e5f, 1.5e6f}};
    LoggerGraphLayout layout;
    for (const Case& c : cases) {
        Recording r = constantRecording(2, 0.0f);
        r.yAxis = {c.gain, c.offset};
        layout.computeLevel0(r, kPlot);
        EXPECT_EQ(layout.gridValue(0, 0), c.bottom) << c.gain;
        EXPECT_EQ(layout.gridValue(10, 0), c.top) << c.gain;
    }
    // 50 on a 0..100 axis lies half way up the plot.
    Recording r = constantRecording(11, 50.0f);
    layout.computeLevel0(r, kPlot);
    // Eleven samples share the 564-pixel width in ten steps of 56.4, so sample 10 lands on the
    // right edge at 885. A value of 50 on the 0..100 axis lies at 537 - 447 / 2 = 313.5.
    EXPECT_FLOAT_EQ(layout.xStep(), 56.4f);
    EXPECT_NEAR(layout.x(10, 0), 885.0, 1e-3);
    EXPECT_NEAR(layout.y(3, Cfm, 0), 313.5, 1e-4);
    // With no sample or just one there is no interval to divide, and xStep stays 0.
    for (const int count : {0, 1}) {
        layout.computeLevel0(constantRecording(count, 1.0f), kPlot);
        EXPECT_EQ(layout.xStep(), 0.0f) << count;
    }
}

// A review holding one record of `count` samples in the full view.
struct Graph {
    // Appends a record of 5.0 at the given gain so the store is not empty, then lays out level 0
    // without deriving further levels.
    explicit Graph(int count, int gain = 10) {
        Recording r = constantRecording(count, 5.0f);
        r.yAxis.yGain = gain;
        review.shown() = r;
        review.flags().recordPending = true;
        (void)review.appendPending();
        review.layout().computeLevel0(review.shown(), kPlot);
    }
    // A drag from a to b; true when it went a level deeper.
    bool drag(PlotPoint a, PlotPoint b) {
        const int before = review.zoom().depth();
        review.zoom().buttonDown(a, kPlot);
        (void)review.zoom().dragTo(b, kPlot);
        // The store's emptiness is passed to buttonUp, which zooms nothing while the store is
        // empty; the drag ends either way.
        const auto up = review.zoom().buttonUp(b, review.layout(), review.store().empty());
        EXPECT_FALSE(review.zoom().dragging());
        (void)up;
        // Only a rise of exactly one level counts; a refused drag leaves depth as it was.
        return review.zoom().depth() == before + 1;
    }
    LoggerReview review;
};

TEST(LoggerZoom, AcceptedAndRefusedDrags) {
    struct Case {
        const char* what;
        int count;
        int gain;
        PlotPoint a;
        PlotPoint b;
        bool deeper;
        bool zoomedView;
    };
    // A click keeps the full view, while a drag that moved ends it even when it adds no level, as
    // with no width, no height or too few samples. At gain 1 the 447-pixel height spans 10 units,
    // so a tenth is 44.7 pixels: a 44-pixel band is refused and a 45-pixel one zooms. Points off
    // the plot are clamped, so that drag zooms the whole plot.
    const Case cases[] = {
        {"a drag down", 100, 10, {400, 100}, {600, 300}, true, true},
        {"a drag up and left", 100, 10, {600, 300}, {400, 100}, true, true},
        {"a click", 100, 10, {400, 100}, {400, 100}, false, false},
        {"no width", 100, 10, {400, 100}, {400, 300}, false, true},
        {"no height", 100, 10, {400, 100}, {600, 100}, false, true},
        {"a tenth of the plot at gain 1", 100, 1, {400, 100}, {600, 144}, false, true},
        {"just over a tenth at gain 1", 100, 1, {400, 100}, {600, 145}, true, true},
        {"one sample", 1, 10, {400, 100}, {600, 300}, false, true},
        {"two samples a plot apart", 2, 10, {400, 100}, {600, 300}, false, true},
        {"points outside are clamped", 100, 10, {0, 0}, {2000, 2000}, true, true},
    };
    for (const Case& c : cases) {
        Graph g(c.count, c.gain);
        EXPECT_EQ(g.drag(c.a, c.b), c.deeper) << c.what;
        EXPECT_EQ(g.review.zoom().fullView(), !c.zoomedView) << c.what;
    }
}

TEST(LoggerZoom, NothingZoomsWhileTheStoreIsEmpty) {
    LoggerReview review;
    // Even after a full drag over a laid-out empty record, buttonUp told the store is empty asks
    // for no repaint and leaves depth at 0.
    review.layout().computeLevel0(Recording{}, kPlot);
    review.zoom().buttonDown({400, 100}, kPlot);
    (void)review.zoom().dragTo({600, 300}, kPlot);
    const auto up = review.zoom().buttonUp({600, 300}, review.layout(), true);
    EXPECT_FALSE(up.repaint);
    EXPECT_TRUE(review.zoom().fullView());
    EXPECT_EQ(review.zoom().depth(), 0);
}

TEST(LoggerZoom, NinetyNineLevelsAtMost) {
    // Gain 100000 and 6000 samples give each axis room. The drag from 322..884 by 100..500 keeps
    // almost the whole plot at every level.
    Graph g(6000, 100000);
    // Each drag keeps nearly all of the picture, so neither axis runs out first.
    for (int i = 0; i < kMaxGraphZoomDepth; ++i) {
        ASSERT_TRUE(g.drag({322, 100}, {884, 500})) << i;
    }
    // kMaxGraphZoomDepth allows 99 levels, so the 100th drag is refused and the depth stays. The
    // deepest derived level still gives finite coordinates for the last sample and the top grid
    // line.
    EXPECT_EQ(g.review.zoom().depth(), 99);
    EXPECT_FALSE(g.drag({322, 100}, {884, 500}));
    EXPECT_EQ(g.review.zoom().depth(), 99);
    g.review.layout().deriveLevels(g.review.zoom());
    EXPECT_TRUE(std::isfinite(g.review.layout().x(5999, 99)));
    EXPECT_TRUE(std::isfinite(g.review.layout().gridValue(10, 99)));
}

TEST(LoggerZoom, ZoomLevelsMapTheDraggedRectangleOntoThePlot) {
    Graph g(101);
    // At 5.64 pixels a sample, x 462 and 603 are samples 25 and 50. The band spans y 190 to 290,
    // which is 347 to 247 pixels above the bottom at 537.
    ASSERT_TRUE(g.drag({321 + 141, 90 + 100}, {321 + 282, 90 + 200}));
    LoggerGraphLayout& layout = g.review.layout();
    layout.deriveLevels(g.review.zoom());
    // Level 0 puts sample s at 321 + 5.64 s; the rectangle's left edge is sample 25.
    EXPECT_NEAR(layout.x(25, 1), 321.0, 1e-3);
    EXPECT_NEAR(layout.x(50, 1), 885.0, 1e-3);
    EXPECT_NEAR(layout.step(1), 5.64 * 4, 1e-3);
    // The band between y 190 and 290 of a 0..100 axis (H 447).
    EXPECT_NEAR(layout.gridValue(0, 1), 100.0 * 247 / 447, 1e-3);
    EXPECT_NEAR(layout.gridValue(10, 1), 100.0 * 347 / 447, 1e-3);
    // firstVisible reports sample 25 both times. Its flag is true on the first call after the zoom
    // and false when nothing has changed since.
    EXPECT_EQ(g.review.zoom().firstVisible(layout), std::make_pair(25, true));
    EXPECT_EQ(g.review.zoom().firstVisible(layout), std::make_pair(25, false));
}

TEST(LoggerZoom, UndoZoomOnlyWhenZoomed) {
    Graph g(100);
    // undoZoom refuses at depth 0. After one zoom it returns to the full view at depth 0 and marks
    // the cursor as fresh.
    EXPECT_FALSE(g.review.zoom().undoZoom());
    ASSERT_TRUE(g.drag({400, 100}, {600, 300}));
    EXPECT_TRUE(g.review.zoom().undoZoom());
    EXPECT_TRUE(g.review.zoom().fullView());
    EXPECT_EQ(g.review.zoom().depth(), 0);
    EXPECT_TRUE(g.review.zoom().cursorFresh());
}

TEST(LoggerZoom, DragCancelOutsideTheBandAroundThePlot) {
    struct Case {
        PlotPoint pointer;
        bool cancels;
    };
    // The band reaches 49 pixels past the left edge (272) and the right edge (934), 19 pixels
    // above the top (71) and 39 below the bottom (576); one pixel further cancels the drag.
    const Case cases[] = {
        {{500, 300}, false}, {{272, 300}, false}, {{271, 300}, true},
        {{934, 300}, false}, {{935, 300}, true},  {{500, 71}, false},
        {{500, 70}, true},   {{500, 576}, false}, {{500, 577}, true},
    };
    for (const Case& c : cases) {
        Graph g(100);
        g.review.zoom().buttonDown({400, 100}, kPlot);
        (void)g.review.zoom().dragTo({500, 200}, kPlot);
        EXPECT_EQ(g.review.zoom().cancelDragOutside(c.pointer, kPlot), c.cancels)
            << c.pointer.x << "," << c.pointer.y;
        if (c.cancels) {
            // The button-up after a cancelled drag does not zoom.
            const auto up = g.review.zoom().buttonUp({600, 300}, g.review.layout(), false);
            EXPECT_FALSE(up.removeFrame.has_value());
            EXPECT_FALSE(up.repaint);
            EXPECT_TRUE(g.review.zoom().fullView());
        }
    }
    Graph idle(100);
    // Without a button-down there is no drag to cancel, even far outside the plot.
    EXPECT_FALSE(idle.review.zoom().cancelDragOutside({0, 0}, kPlot)) << "no drag under way";
}

TEST(LoggerZoom, RubberBandFrames) {
    LoggerZoom zoom;
    // dragTo returns a frame change only during a drag. The first change has no old frame to
    // remove and draws up to the pointer.
    EXPECT_FALSE(zoom.dragTo({500, 200}, kPlot).has_value()) << "no drag";
    zoom.buttonDown({400, 100}, kPlot);
    auto change = zoom.dragTo({500, 200}, kPlot);
    ASSERT_TRUE(change.has_value());
    EXPECT_FALSE(change->remove.visible()) << "nothing was on the screen yet";
    EXPECT_EQ(change->draw.b, (PlotPoint{500, 200}));
    EXPECT_FALSE(zoom.noDragMotion());
    // Returning to the anchor removes the old frame and draws a frame of no extent; repeating that
    // point then changes nothing.
    change = zoom.dragTo({400, 100}, kPlot);
    ASSERT_TRUE(change.has_value()) << "back on the anchor the old frame still goes";
    EXPECT_TRUE(change->remove.visible());
    EXPECT_FALSE(change->draw.visible());
    EXPECT_FALSE(zoom.dragTo({400, 100}, kPlot).has_value());
}

TEST(LoggerCursor, TheNearerSampleWinsAndATieKeepsTheLeftOne) {
    Graph g(11); // samples 56.4 pixels apart from x 321
    struct Case {
        int x;
        int sample;
    };
    // Samples lie at 321 + 56.4 s, so the midpoint between samples 0 and 1 is 349.2: column 349
    // takes sample 0 and column 350 takes sample 1. Column 886, one right of the plot, still takes
    // sample 10, while columns 320 and 887 are refused.
    const Case cases[] = {{321, 0}, {349, 0}, {350, 1}, {377, 1}, {378, 1}, {885, 10}, {886, 10}};
    for (const Case& c : cases) {
        ASSERT_TRUE(g.review.zoom().moveCursor(c.x, g.review.layout()).has_value()) << c.x;
        EXPECT_EQ(g.review.zoom().cursorSample(), c.sample) << c.x;
    }
    EXPECT_FALSE(g.review.zoom().moveCursor(320, g.review.layout()).has_value());
    EXPECT_FALSE(g.review.zoom().moveCursor(887, g.review.layout()).has_value());
}

TEST(LoggerCursor, TheLineIsRemovedBeforeItIsDrawnAgain) {
    Graph g(11);
    LoggerZoom& zoom = g.review.zoom();
    // The first move has nothing to remove. Each later move reports the previous column to remove
    // before the new one to draw, until reset forgets the line.
    auto move = zoom.moveCursor(400, g.review.layout());
    ASSERT_TRUE(move);
    EXPECT_FALSE(move->removeAt.has_value());
    move = zoom.moveCursor(410, g.review.layout());
    ASSERT_TRUE(move);
    EXPECT_EQ(move->removeAt, 400);
    EXPECT_EQ(move->drawAt, 410);
    zoom.reset();
    move = zoom.moveCursor(420, g.review.layout());
    EXPECT_FALSE(move->removeAt.has_value()) << "a reset forgets the line";
}

TEST(LoggerCursor, TheReadOutNeverLeavesTheRecord) {
    // For each column tried, takeReadout succeeds when the record has samples and fails when it
    // has none.
    for (const int count : {0, 1, 2}) {
        Graph g(count);
        for (const int x : {321, 600, 885, 886}) {
            (void)g.review.zoom().moveCursor(x, g.review.layout());
            const bool taken = g.review.zoom().takeReadout(g.review.shown());
            EXPECT_EQ(taken, count > 0) << count << " samples at " << x;
        }
    }
    // Zoomed into the left part, a pointer right of the last sample, after a
    // scroll, leaves the read-out as it was.
    Graph g(101);
    // The zoom covers the left part of the record, and sample 0 at column 321 reads AirT 12 as
    // "12.0C".
    ASSERT_TRUE(g.drag({321, 100}, {400, 300}));
    LoggerZoom& zoom = g.review.zoom();
    (void)zoom.firstVisible(g.review.layout());
    g.review.shown().samples[0][AirT] = 12.0f;
    ASSERT_TRUE(zoom.moveCursor(321, g.review.layout()));
    ASSERT_TRUE(zoom.takeReadout(g.review.shown()));
    EXPECT_EQ(zoom.readout().values[AirT], "12.0C");
    (void)zoom.scroll(true, -200); // shifts the curve 201 samples right
    // After the scroll, column 321 maps before sample 0, so takeReadout fails and keeps the
    // earlier text.
    ASSERT_TRUE(zoom.moveCursor(321, g.review.layout()));
    EXPECT_LT(zoom.cursorSample(), 0);
    EXPECT_FALSE(zoom.takeReadout(g.review.shown()));
    EXPECT_EQ(zoom.readout().values[AirT], "12.0C");
}

TEST(LoggerScroll, ThumbTrackingShiftsTheCurve) {
    Graph g(101);
    // Zoomed to samples 25..50, thumb position p shows sample p - 1 first, so the offset is 25 -
    // (p - 1): -4 for 30 and 6 for 20.
    ASSERT_TRUE(g.drag({321 + 141, 100}, {321 + 282, 300}));
    LoggerZoom& zoom = g.review.zoom();
    ASSERT_EQ(zoom.firstVisible(g.review.layout()).first, 25);
    EXPECT_EQ(zoom.scroll(true, 30), 30);
    EXPECT_EQ(zoom.scrollOffset(), -4) << "sample 29 comes first";
    // A scroll whose flag is false returns the current position, 30, and leaves the offset
    // unchanged.
    EXPECT_EQ(zoom.scroll(false, 77), 30) << "other scroll codes only put the bar back";
    EXPECT_EQ(zoom.scroll(true, 20), 20);
    EXPECT_EQ(zoom.scrollOffset(), 6);
    // The cursor sample takes the offset out.
    ASSERT_TRUE(zoom.moveCursor(321, g.review.layout()));
    // With an offset of 6, column 321 is sample 25 - 6 = 19.
    EXPECT_EQ(zoom.cursorSample(), 19);
}

TEST(LoggerReadout, RowTexts) {
    struct Case {
        Channel channel;
        float stored;
        bool inF;
        float factor;
        const char* text;
    };
    // IrT cuts to a tenth (20.07 and -20.07 keep .0), and AirV at factor 1 keeps two decimals
    // while 1.234 times 2 shows 2.4. Flow decimals shrink as the value grows: 10.000, 12.35,
    // 123.5, 1234. AirT -100.5, IrT -9000, negative AirV and Cfm, and NAN show dashes, and the
    // unit text is appended as passed, so 68.0 keeps "C".
    const Case cases[] = {
        {IrT, 20.07f, false, 1.0f, "20.0C"},    {IrT, -20.07f, false, 1.0f, "-20.0C"},
        {IrT, 0.04f, false, 1.0f, "0.0C"},      {AirT, 21.25f, false, 1.0f, "21.2C"},
        {AirT, 20.0f, true, 1.0f, "68.0C"},     {AirT, -100.5f, false, 1.0f, "------"},
        {IrT, -9000.0f, false, 1.0f, "------"}, {AirV, 1.234f, false, 1.0f, "1.23m/s"},
        {AirV, 1.234f, false, 2.0f, "2.4m/s"},  {AirV, -0.01f, false, 1.0f, "------"},
        {Cfm, 9.9999f, false, 1.0f, "10.000"},  {Cfm, 12.3456f, false, 1.0f, "12.35"},
        {Cmm, 123.46f, false, 1.0f, "123.5"},   {Cmm, 1234.5f, false, 1.0f, "1234"},
        {Cfm, -1.0f, false, 1.0f, "------"},    {Cmm, NAN, false, 1.0f, "------"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fmt::loggerReadoutText(c.channel, c.stored, c.inF, c.factor, "C", "m/s"), c.text)
            << "channel " << c.channel << " value " << c.stored;
    }
}

// A damaged file's unit text can be millions of characters long; the read-out
// keeps the start of it, so a pointer move costs the same whatever its length.
TEST(LoggerReadout, ALongUnitTextIsCut) {
    const std::string longUnit(1'000'000, 'W');
    Recording r = constantRecording(3, 20.0f);
    r.units.tempUnitText = longUnit;
    r.units.velocityUnitText = longUnit;
    LoggerReview review;
    review.shown() = r;
    LoggerZoom& zoom = review.zoom();
    review.layout().computeLevel0(review.shown(), kPlot);
    ASSERT_TRUE(zoom.moveCursor(321, review.layout()));
    ASSERT_TRUE(zoom.takeReadout(review.shown()));
    for (const Channel c : {AirT, IrT, AirV}) {
        // The value text is made with empty units, so comparing the read-out to it plus a prefix
        // of the long unit shows that only the unit was cut.
        const std::string value = fmt::loggerReadoutText(c, 20.0f, false, 1.0f, "", "");
        const std::string& text = zoom.readout().values[c];
        // The cut keeps each row at most 64 characters long, yet with at least 16 characters of
        // unit.
        EXPECT_LE(text.size(), 64u) << "channel " << c;
        // The value, then as much of the unit as the row could ever show.
        ASSERT_GE(text.size(), value.size() + 16) << "channel " << c;
        EXPECT_EQ(text, value + longUnit.substr(0, text.size() - value.size()));
    }
}

TEST(LoggerPlot, YLabelsAndTheirPlaces) {
    struct Case {
        double value;
        const char* text;
        int x; // 321 - 85 + 7.5 x pitches, truncated
    };
    // From 236, a label moves right by whole 7.5-pixel pitches, truncated. Values 0 to 9.99 move
    // four pitches (266), 10 to 99.99 and -0.5 to -9.99 move three (258), the hundreds and -10 to
    // -99 move two (251), 1000 upward and the negative hundreds move one (243), and -1000 downward
    // move none (236).
    const Case cases[] = {
        {0.0, "0.00", 266},           {9.99, "9.99", 266},        {10.0, "10.00", 258},
        {99.5, "99.50", 258},         {100.0, "100.00", 251},     {999.0, "999.00", 251},
        {1000.0, "1000.00", 243},     {1.5e6, "1500000.00", 243}, {-0.5, "-0.50", 258},
        {-9.99, "-9.99", 258},        {-10.0, "-10.00", 251},     {-99.0, "-99.00", 251},
        {-100.0, "-100.00", 243},     {-999.0, "-999.00", 243},   {-1000.0, "-1000.00", 236},
        {-50000.0, "-50000.00", 236},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fmt::loggerAxisLabelText(c.value), c.text) << c.value;
        EXPECT_EQ(yLabelX(c.value, kPlot), c.x) << c.value;
    }
    EXPECT_EQ(yLabelsLeft(kPlot), 236);
}

TEST(LoggerReadout, TimeOfTheCursorSample) {
    Graph g(11);
    g.review.shown().start = recordingStartAt(36000); // 10:00:00 UTC
    g.review.shown().sampleRate = 5;
    // Column 491 is 170 pixels from 321, just past 3 × 56.4 = 169.2, so it shows sample 3. At 5
    // seconds a sample, that is 15 seconds after the start.
    ASSERT_TRUE(g.review.zoom().moveCursor(321 + 56 * 3 + 2, g.review.layout()));
    ASSERT_TRUE(g.review.zoom().takeReadout(g.review.shown()));
    EXPECT_EQ(g.review.zoom().readout().time, "10:00:15");
}

} // namespace
} // namespace quelm
