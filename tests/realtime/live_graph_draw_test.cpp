#include "core/common/value_format.h"
#include "core/realtime/graph_rules.h"
#include "qt/realtime/live_graph_draw.h"
#include "widgets/realtime/live_graph_view_qt.h"
#include "widgets/realtime/scroll_strip_panel.h"

#include "support/recorded_store.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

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
        recorded_.recorder.addMany(kSamples, [](int) { return kHeights; });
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
    static constexpr ChannelValues kHeights = {23.0f, 47.0f, 6.5f, 83.0f, 91.0f};
    test::RecordedStore recorded_;
    DisplayUnitState units_;
    GraphChannels channels_;
    YScale yScale_;
    LiveGraph graph_{recorded_.control, units_, channels_, yScale_};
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

TEST_F(LiveGraphPixels, ArrowsAtTheEdgesWhereReadingsLeaveThePlot) {
    // AirT above the 0..100 axis, CFM below it on an axis from 20, IRT without readings.
    recorded_.recorder.stop().addMany(kSamples, [](int) {
        return ChannelValues{150.0f, kNoData, 50.0f, 10.0f, 50.0f};
    });
    yScale_ = YScale{10, 2};
    QImage image(kClientWidth, kClientHeight, QImage::Format_ARGB32_Premultiplied);
    const auto drawn = [&](bool marks) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        LiveGraphPainter graph;
        graph.setEdgeMarksShown(marks);
        graph.paint(painter, graph_, plot_, look_);
        return image;
    };
    // The first slot's arrow: its tip on the edge row at column 6, its base 4 rows in.
    const int tipX = plot_.left + 6;
    const int top = plot_.top;
    const int bottom = plot_.bottom - 1;
    const QImage marked = drawn(true);
    EXPECT_EQ(at(marked, tipX, top), kChannelColors[AirT]);
    EXPECT_EQ(at(marked, tipX - kEdgeMarkHalfWidth, top + kEdgeMarkHeight - 1),
              kChannelColors[AirT]);
    EXPECT_EQ(at(marked, tipX, bottom), kChannelColors[Cfm]);
    EXPECT_EQ(at(marked, tipX + kEdgeMarkHalfWidth, bottom - kEdgeMarkHeight + 1),
              kChannelColors[Cfm]);
    // Nothing of IRT, whose missing readings run its line off the bottom; nothing beside them.
    for (int x = plot_.left; x < plot_.left + 200; ++x) {
        EXPECT_NE(at(marked, x, bottom), kChannelColors[IrT]) << x;
    }
    EXPECT_EQ(at(marked, plot_.left + 12 * 13 + 6, top), kPlotBackground) << "past the samples";
    // Off, as in a picture of the graph alone: the plot's edges stay black there.
    const QImage plain = drawn(false);
    EXPECT_EQ(at(plain, tipX, top + 2), kPlotBackground);
    EXPECT_EQ(at(plain, tipX, bottom - 2), kPlotBackground);
}

TEST_F(LiveGraphPixels, CoordinatesFarOutsideThePlotAreClipped) {
    // Deep zoom puts most samples millions of pixels away.
    recorded_.recorder.stop().addMany(3, [](int) { return kHeights; });
    QImage image(kClientWidth, kClientHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    LiveGraphFrame frame = graph_.layout(plot_);
    const IntPoint wild[] = {{INT_MIN, INT_MIN}, {200, 200}, {INT_MAX, INT_MAX}};
    frame.curves[AirT] = wild;
    QPainter painter(&image);
    LiveGraphPainter().draw(painter, frame, look_);
    // Both segments lie on the diagonal through (200, 200): drawn inside the
    // plot, and nowhere outside it.
    EXPECT_EQ(at(image, plot_.left + 100, plot_.top + 100), kChannelColors[AirT]);
    EXPECT_EQ(at(image, plot_.left + 300, plot_.top + 300), kChannelColors[AirT]);
    EXPECT_NE(at(image, plot_.left - 5, plot_.top - 5), kChannelColors[AirT]);
}

} // namespace
} // namespace quelm

namespace quelm {
namespace {

// The view-side class on a plain host widget, driven by synthetic mouse events.
class LiveGraphViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_.resize(kClientWidth, kClientHeight);
        view_.setPanelHeights(kUpper, kLower);
        LiveGraphLook look;
        look.font = QApplication::font();
        look.viewTop = kViewTop;
        view_.setLook(look);
        view_.setScrollBar(&bar_);
        bar_.setEnabled(false);
        QObject::connect(&view_, &LiveGraphView::readoutChanged,
                         [this](const QString& time, const QString& values) {
                             time_ = time;
                             values_ = values;
                         });
    }
    // A recording of `count` samples takes the store.
    void record(int count) {
        recorded_.recorder.stop().addMany(count, [](int i) {
            const float v = 30.0f + static_cast<float>(i % 20);
            return ChannelValues{v, v + 1.0f, v / 10.0f, v + 2.0f, v + 3.0f};
        });
        // Recorded before the test looks: no commit waits for its cursor line.
        recorded_.control.cursorDrawn();
        view_.invalidate();
    }
    QImage shown() {
        QImage image(host_.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view_.paint(painter, image.rect());
        return image;
    }
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        mouseOn(view_, type, p, button);
    }
    void mouseOn(LiveGraphView& view, QEvent::Type type, QPoint p,
                 Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(p), QPointF(host_.mapToGlobal(p)), button, held,
                          Qt::NoModifier);
        if (type == QEvent::MouseButtonPress) {
            view.mousePressed(&event);
        } else if (type == QEvent::MouseMove) {
            view.mouseMoved(&event);
        } else {
            view.mouseReleased(&event);
        }
    }
    // The graph as a whole paint draws it from the last layout, onto a picture
    // of the part of the host the view keeps: a line leaving the picture is cut
    // at its edge, which moves the line's pixels a little.
    QImage drawnWhole() {
        LiveGraphLook look;
        look.font = QApplication::font();
        look.viewTop = kViewTop;
        const QRect area = liveGraphPictureRect(view_.plotRect(), kViewTop, host_.size());
        QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.translate(-area.topLeft());
            // The view shows where curves leave the plot.
            LiveGraphPainter whole;
            whole.setEdgeMarksShown(true);
            whole.draw(painter, view_.graph().frame(), look);
        }
        QImage drawn(host_.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter(&drawn).drawImage(area.topLeft(), picture);
        return drawn;
    }
    void commit(const std::array<float, kChannelCount>& values) {
        recorded_.recorder.add(values);
        view_.sampleCommitted();
    }
    QPoint plotPoint(int x, int y) const {
        const PlotRect plot = view_.plotRect();
        return {plot.left + x, plot.top + y};
    }

    QWidget host_;
    CScrollStrip strip_{nullptr};
    QScrollBar& bar_ = *strip_.scrollBar();
    test::RecordedStore recorded_;
    const LiveSampleStore& store_ = recorded_.store;
    DisplayUnitState units_;
    GraphChannels channels_;
    YScale yScale_;
    LiveGraphView view_{host_, recorded_.control, units_, channels_, yScale_};
    QString time_;
    QString values_;
};

TEST_F(LiveGraphViewTest, EmptyRecordingBlanksTheReadoutAndIgnoresTheMouse) {
    time_ = values_ = QStringLiteral("old");
    const QImage before = shown();
    EXPECT_EQ(time_, QStringLiteral("time:"));
    EXPECT_EQ(values_, QString::fromStdString(fmt::cursorValuesBlank()));
    mouse(QEvent::MouseButtonPress, plotPoint(100, 100));
    mouse(QEvent::MouseMove, plotPoint(300, 300));
    mouse(QEvent::MouseButtonRelease, plotPoint(300, 300));
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(view_.canUndoZoom());
    EXPECT_EQ(time_, QStringLiteral("time:"));
}

TEST_F(LiveGraphViewTest, PointerShowsCursorLineAndReadout) {
    record(50);
    const QImage before = shown();
    mouse(QEvent::MouseMove, plotPoint(8 * 7 + 1, 100));
    EXPECT_EQ(time_, QStringLiteral("time:22:13:27"));
    EXPECT_EQ(values_, QStringLiteral("AirT:37.0 C    IRT:38.0 C    AirV:3.70    CFM:39.00    "
                                      "CMM:40.00"));
    const QImage marked = shown();
    EXPECT_EQ(marked.pixelColor(plotPoint(57, 0)).rgb(), QColor(Qt::white).rgb());
    // Moving on removes the old line; off to the left the line sticks to the edge.
    mouse(QEvent::MouseMove, plotPoint(-200, 100));
    const QImage moved = shown();
    EXPECT_EQ(moved.pixelColor(plotPoint(57, 0)), before.pixelColor(plotPoint(57, 0)));
    EXPECT_EQ(time_, QStringLiteral("time:22:13:20"));
    // The right button is swallowed.
    mouse(QEvent::MouseButtonRelease, plotPoint(10, 10), Qt::RightButton);
    EXPECT_EQ(shown(), moved);
}

// A press whose only move report clamps onto its anchor shows no frame, so
// the commits after it must draw the graph again.
TEST_F(LiveGraphViewTest, APressWithoutMotionLeavesCommitsDrawing) {
    struct Case {
        const char* what;
        QPoint press;
        QPoint move;
    };
    const Case cases[] = {
        {"a click whose jitter stays on its pixel", plotPoint(300, 200), plotPoint(300, 200)},
        {"a press left of the plot moved sideways", plotPoint(-30, 200), plotPoint(-10, 200)},
    };
    int count = 50;
    record(count);
    (void)shown(); // on the screen before any press
    for (const Case& c : cases) {
        mouse(QEvent::MouseButtonPress, c.press);
        mouse(QEvent::MouseMove, c.move);
        mouse(QEvent::MouseButtonRelease, c.move);
        EXPECT_FALSE(view_.canUndoZoom()) << c.what;
        EXPECT_FALSE(view_.graph().dragShown()) << c.what;
        const QImage before = shown();
        recorded_.recorder.add({90.0f, 91.0f, 9.0f, 92.0f, 93.0f});
        ++count;
        view_.sampleCommitted();
        EXPECT_TRUE(shown() != before) << c.what << ": the committed sample is not drawn";
    }
}

TEST_F(LiveGraphViewTest, DragZoomsAndUndoZoomRestores) {
    record(100);
    const QImage full = shown();
    EXPECT_FALSE(bar_.isEnabled());
    int zoomSignals = 0;
    QObject::connect(&view_, &LiveGraphView::zoomChanged, [&] { ++zoomSignals; });

    mouse(QEvent::MouseButtonPress, plotPoint(400, 50));
    EXPECT_TRUE(view_.dragCancelTimer().isActive());
    mouse(QEvent::MouseMove, plotPoint(200, 300));
    const QImage framed = shown();
    EXPECT_NE(framed, full);
    // A commit while the frame is shown leaves the picture alone.
    view_.sampleCommitted();
    EXPECT_EQ(shown(), framed);
    mouse(QEvent::MouseButtonRelease, plotPoint(200, 300));
    EXPECT_FALSE(view_.dragCancelTimer().isActive());
    EXPECT_EQ(zoomSignals, 1);
    EXPECT_TRUE(view_.canUndoZoom());
    const QImage zoomed = shown();
    EXPECT_NE(zoomed, full);
    EXPECT_TRUE(bar_.isEnabled());
    EXPECT_EQ(bar_.maximum(), 100);
    EXPECT_EQ(bar_.value(), view_.graph().firstVisibleSample() + 1)
        << "the thumb stands at the first sample shown, plus one";

    // The thumb shifts the curve.
    const int first = view_.graph().firstVisibleSample();
    bar_.setSliderPosition(first + 10);
    EXPECT_EQ(view_.graph().scrollOffset(), -9);
    EXPECT_NE(shown(), zoomed);

    view_.undoZoom();
    EXPECT_FALSE(bar_.isEnabled());
    EXPECT_FALSE(view_.canUndoZoom());
    EXPECT_EQ(shown(), full);
}

// The view keeps pictures only of the part of the host the graph can touch, and
// none while nothing is recorded: it must still show every pixel the graph
// draws, in hosts wide and narrow, tall and short, empty, recorded and zoomed.
TEST_F(LiveGraphViewTest, TheViewShowsEverythingTheGraphDraws) {
    struct Case {
        const char* what;
        QSize host;
        int samples;
        bool zoomed;
    };
    const Case cases[] = {
        {"empty", {kClientWidth, kClientHeight}, 0, false},
        {"recorded", {kClientWidth, kClientHeight}, 150, false},
        {"empty again", {kClientWidth, kClientHeight}, 0, false},
        {"narrow: the legend runs past its band", {560, kClientHeight}, 40, false},
        {"narrow and short, empty", {560, 300}, 0, false},
        {"short", {kClientWidth, 260}, 40, false},
        {"wide and full", {1900, 1000}, kMostRecordedSamples, false},
        {"zoomed", {kClientWidth, kClientHeight}, 150, true},
    };
    LiveGraphLook look;
    look.font = QApplication::font();
    look.viewTop = kViewTop;
    for (const Case& c : cases) {
        host_.resize(c.host);
        record(c.samples);
        if (c.zoomed) {
            (void)shown();
            mouse(QEvent::MouseButtonPress, plotPoint(400, 50));
            mouse(QEvent::MouseMove, plotPoint(200, 300));
            mouse(QEvent::MouseButtonRelease, plotPoint(200, 300));
            ASSERT_TRUE(view_.canUndoZoom());
        }
        const QImage seen = shown();
        EXPECT_EQ(seen, drawnWhole()) << c.what;
    }
}

// A commit in the full view draws only its new segments onto the picture: after
// every commit the picture must equal a whole paint, with curves that cross,
// leave the plot, lose their data and stay flat, through the X scale's
// compressions and changes of the units, the channels and the Y axis between
// commits.
TEST_F(LiveGraphViewTest, EveryCommitShowsWhatAWholePaintShows) {
    struct Change {
        int atSample;
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {140, "the temperature turns to Fahrenheit", [this] { units_.tempInF = 1; }},
        {170, "IRT hidden", [this] { channels_.irT = false; }},
        {200, "the Y axis doubled", [this] { yScale_.yGain *= 2; }},
        {230, "the velocity turns to ft/min", [this] { units_.velocityFactor = 196.85f; }},
    };
    (void)shown();
    int compressions = 0;
    int across = view_.graph().xScale().samplesAcross;
    for (int i = 0; i < 320; ++i) {
        for (const Change& c : changes) {
            if (c.atSample == i) {
                c.apply();
            }
        }
        const float t = static_cast<float>(i);
        const float airT = i % 41 == 40 ? -9000.0f : 40.0f + 30.0f * std::sin(t / 6.0f);
        const float irt = 40.0f + 30.0f * std::cos(t / 4.0f);
        const float flat = 55.0f;
        const float spike = i % 23 == 0 ? 180.0f : 20.0f + static_cast<float>(i % 9);
        commit({airT, irt, i % 2 == 0 ? 4.0f : 4.1f, flat, spike});
        const std::string where = "after sample " + std::to_string(i + 1);
        const QImage seen = shown(); // lays the graph out
        ASSERT_TRUE(seen == drawnWhole()) << where;
        if (view_.graph().xScale().samplesAcross != across) {
            across = view_.graph().xScale().samplesAcross;
            ++compressions;
        }
    }
    EXPECT_GE(compressions, 2);
}

// A cursor line and a drag frame on the picture while commits come in: each
// picture must equal that of a view that draws the whole graph at every render
// and was given the same samples and pointer (while a frame is shown, commits
// draw nothing in either).
TEST_F(LiveGraphViewTest, MarksAcrossCommitsShowWhatWholePaintsShow) {
    QWidget referenceHost;
    referenceHost.resize(host_.size());
    test::RecordedStore referenceRecorded; // the same start and rate as the view's
    LiveGraphView reference(referenceHost, referenceRecorded.control, units_, channels_, yScale_);
    reference.setPanelHeights(kUpper, kLower);
    LiveGraphLook look;
    look.font = QApplication::font();
    look.viewTop = kViewTop;
    const auto wholeShown = [&] {
        if (!reference.graph().dragShown()) {
            reference.setLook(look); // the next render draws the whole graph
        }
        QImage image(referenceHost.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        reference.paint(painter, image.rect());
        return image;
    };
    const auto bothViews = [&](const std::function<void(LiveGraphView&)>& action) {
        action(view_);
        action(reference);
    };
    const auto move = [&](QPoint p) {
        bothViews([&](LiveGraphView& v) { mouseOn(v, QEvent::MouseMove, p); });
    };
    struct Step {
        int atSample;
        const char* what;
        std::function<void()> apply;
    };
    const PlotRect plot = view_.plotRect();
    const auto startDrag = [&](QPoint from, QPoint to) {
        bothViews([&](LiveGraphView& v) {
            mouseOn(v, QEvent::MouseButtonPress, from);
            mouseOn(v, QEvent::MouseMove, to);
        });
    };
    const Step steps[] = {
        {30, "the pointer comes over the graph", [&] { move(plotPoint(100, 50)); }},
        {40, "the pointer moves on", [&] { move(plotPoint(420, 200)); }},
        {50, "the graph is drawn without a commit",
         [&] { bothViews([](LiveGraphView& v) { v.invalidate(); }); }},
        {60, "the pointer stands on the right edge",
         [&] { move(plotPoint(plot.width() + 40, 300)); }},
        {65, "the pointer comes back", [&] { move(plotPoint(30, 300)); }},
        {70, "a drag frame is drawn", [&] { startDrag(plotPoint(200, 100), plotPoint(260, 180)); }},
        {75, "the drag is cancelled as the pointer leaves the window",
         [&] {
             QCursor::setPos(host_.mapToGlobal(QPoint(2, 2)));
             for (int k = 0; k < 100 && (view_.dragCancelTimer().isActive() ||
                                         reference.dragCancelTimer().isActive());
                  ++k) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(kDragCancelTickMs));
                 QCoreApplication::processEvents();
             }
             ASSERT_FALSE(view_.graph().dragShown());
         }},
        {80, "a drag frame is drawn", [&] { startDrag(plotPoint(300, 100), plotPoint(350, 150)); }},
        {85, "the drag is given up, which leaves the full view", [&] {
             bothViews([&](LiveGraphView& v) {
                 mouseOn(v, QEvent::MouseMove, plotPoint(300, 100));
                 mouseOn(v, QEvent::MouseButtonRelease, plotPoint(300, 100));
             });
         }}};
    for (int i = 0; i < 120; ++i) {
        for (const Step& step : steps) {
            if (step.atSample == i) {
                step.apply();
            }
        }
        const float t = static_cast<float>(i);
        const std::array<float, kChannelCount> values = {40.0f + 30.0f * std::sin(t / 6.0f),
                                                         40.0f + 30.0f * std::cos(t / 4.0f), 5.0f,
                                                         55.0f, 20.0f + static_cast<float>(i % 9)};
        commit(values);
        referenceRecorded.recorder.add(values);
        reference.sampleCommitted();
        const QImage seen = shown();
        ASSERT_TRUE(seen == wholeShown()) << "after sample " << i + 1;
    }
}

// The thumb stands where the curve is (sample position - 1 shown first) from
// the zoom on: dragging it moves the curve, arrows and page clicks move
// neither, and Undo Zoom leaves the bar as it was before the zoom.
TEST_F(LiveGraphViewTest, TheThumbNeverMovesWithoutTheCurve) {
    record(100);
    (void)shown();
    const QImage idleBar = bar_.grab().toImage();
    mouse(QEvent::MouseButtonPress, plotPoint(200, 50));
    mouse(QEvent::MouseMove, plotPoint(400, 300));
    mouse(QEvent::MouseButtonRelease, plotPoint(400, 300));
    (void)shown();
    ASSERT_TRUE(bar_.isEnabled());
    const auto firstShownSample = [this] {
        mouse(QEvent::MouseMove, plotPoint(0, 100));
        return view_.graph().cursorSample();
    };
    const auto clicksMoveNothing = [this](const char* where) {
        const int position = bar_.sliderPosition();
        const QImage picture = shown();
        for (const auto action :
             {QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
              QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepSub,
              QAbstractSlider::SliderToMinimum, QAbstractSlider::SliderToMaximum}) {
            bar_.triggerAction(action);
            EXPECT_EQ(bar_.sliderPosition(), position) << where << ", action " << action;
            EXPECT_EQ(bar_.value(), position) << where << ", action " << action;
            EXPECT_TRUE(shown() == picture) << where << ", action " << action;
        }
    };
    clicksMoveNothing("after the zoom");
    EXPECT_EQ(firstShownSample(), bar_.value() - 1) << "after the zoom";

    bar_.setSliderPosition(bar_.value() + 10);
    clicksMoveNothing("after a thumb drag");
    EXPECT_EQ(firstShownSample(), bar_.value() - 1) << "after a thumb drag";

    view_.undoZoom();
    EXPECT_TRUE(bar_.grab().toImage() == idleBar) << "the old thumb is still shown";
}

} // namespace
} // namespace quelm
