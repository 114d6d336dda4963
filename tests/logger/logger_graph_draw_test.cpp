// The logger graph's picture, checked pixel by pixel at the layout's coordinates.

#include "qt/logger/logger_graph_draw.h"
#include "support/golden_refresh.h"
#include "support/recording_builder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace quelm {
namespace {

using test::makeRecording;

const QSize kClient(946, 598);
const QColor kBackground(217, 218, 212);
const QColor kBlack(0, 0, 0);
const QColor kGrid(80, 80, 80);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kCyan(0, 255, 255);
const QColor kMagenta(255, 0, 255);
const QColor kGreen(0, 255, 0);

// Plot 321..885 x 90..537. Horizontal grid lines at y 90, 134, 179, 224, 268,
// 313, 358, 402, 447, 492, 537; vertical ones every 37.6 pixels from x 358.
class LoggerGraphPicture : public ::testing::Test {
protected:
    QImage draw(const Recording& record, bool storeEmpty) {
        QImage image(kClient, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        result_ = painter_.paint(p, kClient, record, storeEmpty, show_, zoom_, layout_);
        return image;
    }
    static QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

    LoggerGraphPainter painter_;
    GraphChannels show_;
    LoggerZoom zoom_;
    LoggerGraphLayout layout_;
    LoggerPaintResult result_;
};

TEST_F(LoggerGraphPicture, EmptyStoreDrawsTheFrameGridAndLegendOnly) {
    const QImage image = draw(Recording{}, true);
    struct Probe {
        const char* what;
        int x;
        int y;
        QColor colour;
    };
    const Probe probes[] = {
        {"background", 100, 300, kBackground},
        {"background above the plot", 600, 80, kBackground},
        {"plot area", 600, 300, kBlack},
        {"plot area's top left", 322, 91, kBlack},
        {"horizontal grid", 600, 134, kGrid},
        {"bottom grid line", 600, 537, kGrid},
        {"vertical grid", 358, 300, kGrid},
        {"left edge", 321, 300, kRed},
        {"right edge", 885, 300, kRed},
        {"tick mark", 319, 134, kRed},
        {"tick mark", 318, 313, kRed},
        {"below the tick marks", 317, 134, kBackground},
        {"AirT legend", 321 + 50, 60, kRed},
        {"IRT legend", 321 + 170, 60, kYellow},
        {"AirV legend", 321 + 290, 60, kCyan},
        {"CFM legend", 321 + 410, 60, kMagenta},
        {"CMM legend", 321 + 530, 60, kGreen},
        {"between legend marks", 321 + 100, 60, kBackground},
        {"no time label", 330, 550, kBackground},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(at(image, probe.x, probe.y), probe.colour)
            << probe.what << " at " << probe.x << "," << probe.y;
    }
}

TEST_F(LoggerGraphPicture, CurvesAtTheirHeights) {
    // Gain 10: the axis runs 0..100 over 447 pixels.
    Recording r = makeRecording(101, [](int, Channel c) {
        switch (c) {
        case AirT:
            return 50.0f; // y 537 - 223.5
        case IrT:
            return 20.0f; // y 537 - 89.4
        default:
            return kNoData;
        }
    });
    show_ = {true, true, false, false};
    const QImage image = draw(r, false);
    EXPECT_EQ(at(image, 600, 313), kRed);
    EXPECT_EQ(at(image, 600, 447), kYellow);
    EXPECT_EQ(at(image, 600, 314), kBlack);
    // Nothing of the curves or the hidden channels reaches the margins.
    EXPECT_EQ(at(image, 900, 313), kBackground);
    EXPECT_EQ(at(image, 600, 560), kBackground);
    // The margins also take away the tick marks while a record is shown.
    EXPECT_EQ(at(image, 319, 134), kBackground);
    // Only the shown channels have legend marks.
    EXPECT_EQ(at(image, 321 + 50, 60), kRed);
    EXPECT_EQ(at(image, 321 + 290, 60), kBackground);
    EXPECT_FALSE(result_.zoomed);
}

TEST_F(LoggerGraphPicture, TheCursorLineIsPutBackAndRemovedByDrawingItTwice) {
    const Recording r = makeRecording(11, [](int, Channel) { return kNoData; });
    const QImage plain = draw(r, false);
    (void)zoom_.moveCursor(600, layout_);
    const QImage withLine = draw(r, false);
    int changed = 0;
    for (int y = 90; y < 537; ++y) {
        changed += withLine.pixelColor(600, y) != plain.pixelColor(600, y) ? 1 : 0;
    }
    EXPECT_GT(changed, 100) << "a dotted line down the plot";
    EXPECT_EQ(withLine.pixelColor(601, 300), kBlack);

    QImage again = withLine;
    QPainter p(&again);
    LoggerGraphPainter::toggleCursorLine(p, 600, layout_.plot());
    p.end();
    EXPECT_EQ(again, plain);
}

TEST_F(LoggerGraphPicture, ADragFrameDrawnTwiceLeavesNoTrace) {
    const QImage plain = draw(Recording{}, true);
    QImage image = plain;
    QPainter p(&image);
    const DragFrame frame{{400, 100}, {500, 200}};
    LoggerGraphPainter::toggleDragFrame(p, frame);
    EXPECT_NE(image.pixelColor(400, 100), plain.pixelColor(400, 100));
    EXPECT_NE(image.pixelColor(500, 200), plain.pixelColor(500, 200));
    EXPECT_EQ(image.pixelColor(450, 150), plain.pixelColor(450, 150));
    LoggerGraphPainter::toggleDragFrame(p, frame);
    p.end();
    EXPECT_EQ(image, plain);
}

TEST_F(LoggerGraphPicture, ZoomedViewSetsTheScrollBarOncePerStep) {
    Recording r = makeRecording(101, [](int s, Channel) { return static_cast<float>(s); });
    draw(r, false);
    zoom_.buttonDown({462, 100}, layout_.plot());
    (void)zoom_.dragTo({603, 300}, layout_.plot());
    ASSERT_TRUE(zoom_.buttonUp({603, 300}, layout_, false).repaint);
    const QImage image = draw(r, false);
    EXPECT_TRUE(result_.zoomed);
    EXPECT_EQ(result_.scrollMaximum, 101);
    EXPECT_EQ(result_.scrollPosition, 26) << "sample 25 is shown first";
    // No vertical grid in the zoomed view; ticks instead.
    EXPECT_EQ(at(image, 358, 300), kBlack);
    draw(r, false);
    EXPECT_FALSE(result_.scrollPosition.has_value());
}

// A line to a point far off the plot ends at the plot's edge. The margins are
// cleared after the curves, but not the tool bar's strip above them.
TEST_F(LoggerGraphPicture, CurvesStayInsideThePlot) {
    // Gain 10 (axis 0..100): CFM readings of 868 with one missing in between.
    Recording r = makeRecording(40, [](int s, Channel c) {
        if (c != Cfm) {
            return kNoData;
        }
        return s == 20 ? kNoData : 868.0f;
    });
    show_ = {false, false, false, true};
    const QImage image = draw(r, false);
    const QRect plot(QPoint(321, 90), QPoint(885, 537));
    const QRect legendMark(QPoint(321 + 378, 56), QPoint(321 + 442, 64));
    int outside = 0;
    int inside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (at(image, x, y) == kMagenta && !legendMark.contains(x, y)) {
                (plot.contains(x, y) ? inside : outside) += 1;
            }
        }
    }
    EXPECT_GT(inside, 0) << "the jump is drawn inside the plot";
    EXPECT_EQ(outside, 0) << "CFM pixels outside the plot";
}

// A long unit text (only a damaged file holds one) stays inside its value's
// place in the read-out row: the picture differs from one with a short unit
// only there.
TEST_F(LoggerGraphPicture, ALongUnitTextStaysInItsPlace) {
    Recording r = makeRecording(40, [](int, Channel) { return 20.0f; });
    const auto withReadout = [&](const std::string& unit) {
        r.units.tempUnitText = unit;
        r.units.velocityUnitText = unit;
        draw(r, false);
        EXPECT_TRUE(zoom_.moveCursor(600, layout_));
        EXPECT_TRUE(zoom_.takeReadout(r));
        return draw(r, false);
    };
    const QImage shortUnit = withReadout("W");
    const QImage longUnit = withReadout(std::string(5000, 'W'));
    // The value places of the five blocks (x from the plot's left, 50 or 53 wide).
    const int left = 321;
    const QRect places[] = {{left + 0, 70, 50, 20},
                            {left + 120, 70, 50, 20},
                            {left + 240, 70, 53, 20},
                            {left + 360, 70, 50, 20},
                            {left + 480, 70, 50, 20}};
    int changedInside = 0;
    int changedOutside = 0;
    for (int y = 0; y < kClient.height(); ++y) {
        for (int x = 0; x < kClient.width(); ++x) {
            if (shortUnit.pixel(x, y) == longUnit.pixel(x, y)) {
                continue;
            }
            const bool inPlace = std::any_of(std::begin(places), std::end(places),
                                             [&](const QRect& p) { return p.contains(x, y); });
            (inPlace ? changedInside : changedOutside) += 1;
        }
    }
    EXPECT_GT(changedInside, 0) << "more of the unit is shown where there is room";
    EXPECT_EQ(changedOutside, 0) << "pixels outside the values' places";
}

// The whole picture against a reference in tests/data, full view and zoomed
// with the cursor's read-out. After a deliberate change of the picture,
// refresh the references as support/golden_refresh.h says, look at them, and
// commit them.
TEST_F(LoggerGraphPicture, WholePicturesMatchTheirReferences) {
    Recording r = makeRecording(240, [](int s, Channel c) {
        if (c == IrT && s % 60 == 7) {
            return kNoData;
        }
        const float t = static_cast<float>(s) / 25.0f + static_cast<float>(c);
        return 35.0f + 25.0f * std::sin(t) + 4.0f * static_cast<float>(c);
    });
    r.start = recordingStartAt(1796571910); // 15:45:10 UTC
    r.sampleRate = 2;
    r.yAxis = {10, -2};
    r.units.tempInF = 0;

    struct Picture {
        const char* file;
        QImage image;
    };
    std::vector<Picture> pictures;
    pictures.push_back({"logger_graph_full.png", draw(r, false)});
    zoom_.buttonDown({400, 120}, layout_.plot());
    (void)zoom_.dragTo({700, 420}, layout_.plot());
    ASSERT_TRUE(zoom_.buttonUp({700, 420}, layout_, false).repaint);
    draw(r, false);
    ASSERT_TRUE(zoom_.moveCursor(560, layout_));
    ASSERT_TRUE(zoom_.takeReadout(r));
    pictures.push_back({"logger_graph_zoomed.png", draw(r, false)});

    for (const Picture& p : pictures) {
        const QString path = QStringLiteral(QUELM_TEST_DATA "/") + p.file;
        if (test::refreshingGoldenFiles()) {
            ASSERT_TRUE(p.image.save(path)) << p.file;
            continue;
        }
        const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(expected.isNull()) << p.file << " missing";
        EXPECT_EQ(p.image, expected) << p.file;
    }
}

} // namespace
} // namespace quelm
