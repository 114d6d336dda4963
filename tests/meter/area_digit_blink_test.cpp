#include "core/meter/area_digit_blink.h"

#include <gtest/gtest.h>

namespace quelm {
namespace {

TEST(AreaDigitCell, DigitsBeforeAndAfterThePoint) {
    struct Case {
        const char* text;
        int digit;
        DisplayCell cell;
    };
    const Case cases[] = {
        {"012.5", 1, {69, 200, 18, 75}},  // before the point at index 3
        {"012.5", 3, {112, 200, 20, 75}}, // the point's own index counts as after
        {"012.5", 2, {86, 200, 18, 75}},
        {"012.5", 0, {52, 200, 18, 75}},
        {"0.000", 0, {52, 200, 18, 75}},
        {"0.000", 4, {128, 200, 20, 75}},
        {"00.00", 2, {96, 200, 20, 75}},
        // No point: every digit counts from the second rule.
        {"1234", 0, {64, 200, 20, 75}},
        {"", 2, {96, 200, 20, 75}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(areaDigitCell(c.text, c.digit), c.cell) << c.text << " digit " << c.digit;
    }
}

TEST(AreaDigitBlink, RunsOnlyOnlineInAreaMode) {
    EXPECT_TRUE(areaBlinkRuns(false, "AREA"));
    EXPECT_FALSE(areaBlinkRuns(true, "AREA"));
    EXPECT_FALSE(areaBlinkRuns(false, "FLOW"));
    EXPECT_FALSE(areaBlinkRuns(false, "    "));
}

TEST(AreaDigitBlink, HidesOnEverySecondTickAndShowsAfterARepaint) {
    AreaDigitBlink blink;
    EXPECT_FALSE(blink.digitHidden());
    const bool expected[] = {false, true, false, true, false};
    for (bool hidden : expected) {
        blink.tick();
        EXPECT_EQ(blink.digitHidden(), hidden);
    }
    // A new frame repaints the display: the digit is back until the next hiding tick.
    blink.repainted();
    EXPECT_FALSE(blink.digitHidden());
    blink.tick();
    EXPECT_TRUE(blink.digitHidden());
}

} // namespace
} // namespace quelm
