/*
 * Renders MeterDisplayPainter output into an image the size of the panel and inspects pixels to
 * pin down layout and colours. Each image starts filled with magenta, so any pixel still magenta
 * was never painted. online builds a state from display texts, and tests then set offline,
 * backlight or hiddenDigit on it. leftmostDark and leftmostInk scan a rectangle for the first
 * column holding a dark or a non-unlit pixel, which locates where a text starts without depending
 * on exact glyph shapes. Checked positions include the display area, the base strip from row 600,
 * the maker block and the right-aligned main value.
 */
#include "qt/meter/meter_display_draw.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>

namespace quelm {
namespace {

using namespace meter_display;

const QColor kUntouched(0xFF, 0x00, 0xFF);
const QSize kPanel(228, 700);

class MeterDisplayDraw : public testing::Test {
protected:
    QImage draw(const MeterDisplayState& state) const {
        QImage image(kPanel, QImage::Format_RGB32);
        image.fill(kUntouched);
        QPainter painter(&image);
        painter_.draw(painter, state, kPanel);
        return image;
    }

    MeterDisplayPainter painter_;

    static MeterDisplayState online(DisplayTexts texts = {}) {
        MeterDisplayState s;
        s.texts = std::move(texts);
        return s;
    }

    // Dark means a grey level under 100; red means strong red with little green and blue, as the
    // offline text is drawn.
    static bool isDark(QRgb c) { return qGray(c) < 100; }
    static bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

    // The leftmost column in [x0, x1) with a pixel that passes the test in rows [y0, y1).
    template <typename Test>
    static std::optional<int> leftmost(const QImage& image, int x0, int x1, int y0, int y1,
                                       Test test) {
        // Columns are the outer loop and rows the inner one, so the first hit is the leftmost
        // column whatever its row.
        for (int x = x0; x < x1; ++x) {
            for (int y = y0; y < y1; ++y) {
                if (test(image.pixel(x, y))) {
                    return x;
                }
            }
        }
        return std::nullopt;
    }

    static std::optional<int> leftmostDark(const QImage& image, int x0, int x1, int y0, int y1) {
        return leftmost(image, x0, x1, y0, y1, isDark);
    }

    // Any ink at all on the unlit display, however faint (the tiny marks are).
    static std::optional<int> leftmostInk(const QImage& image, int x0, int x1, int y0, int y1) {
        return leftmost(image, x0, x1, y0, y1, [](QRgb c) { return QColor(c) != kUnlitColor; });
    }
};

TEST_F(MeterDisplayDraw, FillsTheDisplayUnlitOrBacklitAndTheBaseGrey) {
    const QImage unlit = draw(online());
    // The display's top-left and bottom-right pixels and one in the middle.
    for (QPoint p : {QPoint(52, 125), QPoint(165, 274), QPoint(100, 240)}) {
        EXPECT_EQ(unlit.pixelColor(p), kUnlitColor) << p.x() << "," << p.y();
    }
    // The display area ends before (166, 275).
    EXPECT_EQ(unlit.pixelColor(166, 200), kUntouched);
    EXPECT_EQ(unlit.pixelColor(100, 275), kUntouched);
    EXPECT_EQ(unlit.pixelColor(51, 200), kUntouched);

    MeterDisplayState lit = online();
    lit.backlight = true;
    EXPECT_EQ(draw(lit).pixelColor(100, 240), kBacklitColor);

    EXPECT_EQ(unlit.pixelColor(0, 599), kUntouched);
    // The base grey fills from row 600 down to the panel's bottom, across its full width.
    EXPECT_EQ(unlit.pixelColor(0, 600), kBaseColor);
    EXPECT_EQ(unlit.pixelColor(227, 699), kBaseColor);
}

TEST_F(MeterDisplayDraw, OfflineShowsRedTextInsideTheDisplayAndNoReadings) {
    DisplayTexts texts;
    texts.mainValue = "12.50";
    texts.upperValue = "23.5";
    MeterDisplayState state = online(texts);
    state.offline = true;
    const QImage image = draw(state);

    int redInside = 0;
    int darkInside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (isRed(c)) {
                // Red may only fall inside the display, and starts no further left than x 53 and
                // no higher than y 160.
                ASSERT_TRUE(kDisplayArea.contains(x, y)) << "red at " << x << "," << y;
                EXPECT_GE(x, 53);
                EXPECT_GE(y, 160);
                ++redInside;
            } else if (kDisplayArea.contains(x, y) && isDark(c)) {
                ++darkInside;
            }
        }
    }
    EXPECT_GT(redInside, 300);
    EXPECT_EQ(darkInside, 0) << "no reading is drawn while offline";
}

TEST_F(MeterDisplayDraw, MakerBlockIsWhiteWithTwoRules) {
    for (bool offline : {false, true}) {
        MeterDisplayState state = online();
        state.offline = offline;
        const QImage image = draw(state);
        // The white block ends at x 119 and before y 38, with black rules on rows 28 and 33
        // starting at x 3.
        EXPECT_EQ(image.pixelColor(0, 0), Qt::white);
        EXPECT_EQ(image.pixelColor(119, 2), Qt::white);
        EXPECT_EQ(image.pixelColor(120, 2), kUntouched);
        EXPECT_EQ(image.pixelColor(2, 38), kUntouched);
        for (int y : {28, 33}) {
            EXPECT_EQ(image.pixelColor(3, y), Qt::black);
            EXPECT_EQ(image.pixelColor(40, y), Qt::black);
            EXPECT_EQ(image.pixelColor(2, y), Qt::white);
        }
        // The maker's name is drawn in black over the white block.
        EXPECT_TRUE(leftmostDark(image, 3, 60, 2, 24).has_value());
    }
}

TEST_F(MeterDisplayDraw, MainValueIsRightAlignedBySixteenPixelsACharacter) {
    struct Case {
        const char* text;
        int left; // where its cell starts
    };
    // Cells are 16 pixels wide and end at x 132: "5" starts at 132 − 16 = 116 and "123" at 132 −
    // 48 = 84, while the overload texts start at 52.
    const Case cases[] = {{"12.50", 52}, {"5", 116}, {"123", 84}, {"+OL", 52}, {"-OL", 52}};
    for (const Case& c : cases) {
        DisplayTexts texts;
        texts.mainValue = c.text;
        const QImage image = draw(online(texts));
        const auto first = leftmostDark(image, 52, 166, 195, 260);
        ASSERT_TRUE(first.has_value()) << c.text;
        // Glyphs start a few pixels into their cell.
        EXPECT_GE(*first, c.left) << c.text;
        EXPECT_LE(*first, c.left + 8) << c.text;
    }
}

TEST_F(MeterDisplayDraw, TemperatureLabelAndDegreeFollowTheUpperValueLength) {
    DisplayTexts texts;
    texts.upperValue = "    "; // four characters, drawn as nothing
    texts.tempLabel = "C";
    const QImage image = draw(online(texts));
    // The degree "O" at 12 x 4 + 53 = 101, the "C" at 12 x 4 + 57 = 105.
    const auto degree = leftmostInk(image, 90, 166, 155, 170);
    ASSERT_TRUE(degree.has_value());
    EXPECT_GE(*degree, 101);
    EXPECT_LE(*degree, 103);
    const auto unit = leftmostDark(image, 105, 166, 155, 170);
    ASSERT_TRUE(unit.has_value());
    EXPECT_LE(*unit, 108);

    // A two-space label draws neither the degree mark nor the letter.
    texts.tempLabel = "  ";
    EXPECT_FALSE(leftmostInk(draw(online(texts)), 90, 166, 155, 170).has_value());
}

TEST_F(MeterDisplayDraw, HiddenAreaDigitIsBlankedWithTheUnlitColourEvenBacklit) {
    DisplayTexts texts;
    texts.mainValue = "012.5";
    texts.mode = "AREA";
    MeterDisplayState state = online(texts);
    state.backlight = true;
    // The digit must be visibly drawn before it is hidden, so the blank check below means
    // something.
    ASSERT_TRUE(leftmostDark(draw(state), 69, 87, 200, 275).has_value());

    // The cell areaDigitCell gives for digit 1 of "012.5".
    state.hiddenDigit = DisplayCell{69, 200, 18, 75};
    const QImage image = draw(state);
    for (int y = 200; y < 275; ++y) {
        for (int x = 69; x < 87; ++x) {
            ASSERT_EQ(image.pixelColor(x, y), kUnlitColor) << x << "," << y;
        }
    }
    // Just left of the cell the backlit colour remains, so only the hidden cell is repainted
    // unlit.
    EXPECT_EQ(image.pixelColor(68, 240), kBacklitColor);
}

} // namespace
} // namespace quelm
