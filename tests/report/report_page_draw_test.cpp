// The page painted into an image at 200 dots per inch: two pixels per page
// unit, with the origin on a pixel corner so lines cover whole pixels.

#include "core/report/report_layout.h"
#include "qt/report/report_print_job.h"

#include "support/utc_time_zone.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace quelm::test {
namespace {

constexpr qreal kDpi = 200;
constexpr int kPaperWidth = 1654; // A4 at 200 dpi
constexpr int kPaperHeight = 2338;
const QRectF kPrintable(40, 40, 1574, 2258); // bottom-right corner at (1614, 2298)
constexpr std::int64_t kNoon = 1773489600;

// The pixel just right of and below a page point: it holds the half unit to
// the right of the point and the half unit below it.
QPoint pixel(int x, int y) {
    return QPoint(1614 + 2 * x, 2298 - 2 * y);
}

QImage render(const Recording& recording, const GraphChannels& channels = {}) {
    QImage image(kPaperWidth, kPaperHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintReportPage(painter, recording, {channels, kNoon}, kPrintable, QRectF(image.rect()), kDpi);
    return image;
}

Recording flatCurves(ChannelValues each, std::size_t count = 5) {
    Recording recording;
    recording.samples.assign(count, each);
    recording.yAxis = {10, 0};
    recording.start = recordingStartAt(kNoon);
    recording.sampleRate = 1;
    return recording;
}

// The curve colours on paper.
const QRgb kAirTInk = qRgb(55, 0, 0);
const QRgb kIrTInk = qRgb(55, 55, 0);
const QRgb kAirVInk = qRgb(0, 55, 55);
const QRgb kCfmInk = qRgb(55, 0, 55);
const QRgb kCmmInk = qRgb(0, 55, 0);

int countColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            n += (line[x] & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        }
    }
    return n;
}

// Pixels darker than light grey inside a box given in page units.
int inkIn(const QImage& image, int left, int right, int bottom, int top) {
    int n = 0;
    const QRect box = QRect(pixel(left, top), pixel(right, bottom)).intersected(image.rect());
    for (int y = box.top(); y < box.bottom(); ++y) {
        for (int x = box.left(); x < box.right(); ++x) {
            n += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
        }
    }
    return n;
}

TEST(ReportPageDraw, CurvesInsideTheFrameAreDrawnInTheirColoursAndOthersAreMasked) {
    // AirT 55, IRT 45 and AirV 25 lie inside a 0 … 100 axis; CFM above it, CMM below.
    const QImage image = render(flatCurves({55, 45, 25, 110, -20}));
    EXPECT_EQ(image.pixel(pixel(-400, 640)), kAirTInk);
    EXPECT_EQ(image.pixel(pixel(-400, 560)), kIrTInk);
    EXPECT_EQ(image.pixel(pixel(-400, 400)), kAirVInk);
    EXPECT_EQ(countColour(image, kCfmInk), 0);
    EXPECT_EQ(countColour(image, kCmmInk), 0);
    EXPECT_EQ(image.pixel(pixel(-100, 1080)), qRgb(255, 255, 255)) << "where CFM runs";
}

TEST(ReportPageDraw, HiddenChannelsLeaveNoLine) {
    GraphChannels channels;
    channels.press(ChannelButton::Flow);
    const QImage image = render(flatCurves({55, 45, 25, 65, 75}), channels);
    EXPECT_EQ(countColour(image, kAirTInk), 0);
    EXPECT_EQ(countColour(image, kIrTInk), 0);
    EXPECT_EQ(countColour(image, kAirVInk), 0);
    EXPECT_EQ(image.pixel(pixel(-400, 720)), kCfmInk);
    EXPECT_EQ(image.pixel(pixel(-400, 800)), kCmmInk);
}

TEST(ReportPageDraw, FrameGridAndTextSitAtTheirPlacesTheRightWayUp) {
    useUtcTimeZone();
    const QImage image = render(flatCurves({55, 45, 25, 65, 75}));
    // The frame's sides are two units of black across the frame's edge.
    for (const int x : {-731, -730, -11, -10}) {
        EXPECT_EQ(image.pixel(pixel(x, 620)), qRgb(0, 0, 0)) << x;
    }
    // The bottom mask takes the outer half of the bottom edge (a pixel holds
    // the half unit below its page point).
    EXPECT_EQ(image.pixel(pixel(-600, 201)), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(pixel(-600, 200)), qRgb(255, 255, 255));

    // A dotted grey vertical line: grey and white pixels alternate down it.
    int grey = 0;
    int white = 0;
    for (int y = 210; y < 990; ++y) {
        const QRgb p = image.pixel(pixel(-545, y));
        grey += p == qRgb(127, 127, 127) ? 1 : 0;
        white += p == qRgb(255, 255, 255) ? 1 : 0;
    }
    EXPECT_GT(grey, 100);
    EXPECT_GT(white, 100);

    // Text hangs below its top-left corner: ink under the corner, none above.
    EXPECT_GT(inkIn(image, -540, -200, 1080, 1118), 200) << "title";
    EXPECT_EQ(inkIn(image, -540, -200, 1122, 1170), 0) << "above the title";
    EXPECT_GT(inkIn(image, -200, -90, 88, 99), 20) << "footer";
    EXPECT_EQ(inkIn(image, -200, -90, 101, 130), 0) << "above the footer";
    EXPECT_GT(inkIn(image, -730, -680, 183, 194), 20) << "first time mark";
    EXPECT_GT(inkIn(image, -800, -770, 198, 209), 10) << "lowest axis label";
}

TEST(ReportPageDraw, AnEmptyRecordingPrintsTheFrameAlone) {
    const QImage image = render(flatCurves({}, 0));
    EXPECT_EQ(image.pixel(pixel(-731, 620)), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(pixel(-600, 200)), qRgb(0, 0, 0)) << "no mask on the bottom edge";
    EXPECT_EQ(inkIn(image, -800, 0, 0, 199), 0) << "no time marks, labels or footer";
    EXPECT_EQ(inkIn(image, -800, -732, 0, 1200), 0) << "no axis labels";
    EXPECT_EQ(inkIn(image, -800, 0, 1002, 1200), 0) << "no title or legend";
    EXPECT_EQ(countColour(image, qRgb(127, 127, 127)), 0) << "no grid";
}

} // namespace
} // namespace quelm::test
