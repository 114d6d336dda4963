/*
 * Checks AlarmIndicators. Off flags paint every square grey with no timer, and an on flag starts
 * only its own timer. That square then blinks between red and the panel background, one step per
 * tick, starting from background. The blink phase survives the flag going off and on again, and
 * alarmFlagOf ties each indicator to exactly its own flag.
 */
#include "core/alarms/alarm_indicators.h"

#include <gtest/gtest.h>

namespace quelm::test {
namespace {

TEST(AlarmIndicators, OffFlagsPaintGreyAndStopTheirTimers) {
    AlarmIndicators indicators;
    indicators.paint(AlarmFlags{});
    for (std::size_t i = 0; i < kIndicatorCount; ++i) {
        EXPECT_EQ(indicators.colour(static_cast<Indicator>(i)), kIndicatorOffColour);
        EXPECT_FALSE(indicators.timerRunning(static_cast<Indicator>(i)));
    }
}

// Traced: paint leaves background, then each tick flips the colour, giving red, background, red.
// Clearing the flag then greys the square and stops its timer.
TEST(AlarmIndicators, OnFlagRunsItsTimerAndBlinksRedThenBackground) {
    AlarmIndicators indicators;
    AlarmFlags flags;
    flags.irTLow = true;
    indicators.paint(flags);
    EXPECT_TRUE(indicators.timerRunning(Indicator::IrTLow));
    EXPECT_FALSE(indicators.timerRunning(Indicator::IrTHigh));
    EXPECT_EQ(indicators.colour(Indicator::IrTLow), kPanelBackground)
        << "the square changes only with the first tick";
    indicators.tick(Indicator::IrTLow);
    EXPECT_EQ(indicators.colour(Indicator::IrTLow), kIndicatorRedColour);
    indicators.tick(Indicator::IrTLow);
    EXPECT_EQ(indicators.colour(Indicator::IrTLow), kPanelBackground);
    indicators.tick(Indicator::IrTLow);
    EXPECT_EQ(indicators.colour(Indicator::IrTLow), kIndicatorRedColour);

    indicators.paint(AlarmFlags{});
    EXPECT_EQ(indicators.colour(Indicator::IrTLow), kIndicatorOffColour);
    EXPECT_FALSE(indicators.timerRunning(Indicator::IrTLow));
}

TEST(AlarmIndicators, BlinkPhaseIsNeverReset) {
    AlarmIndicators indicators;
    AlarmFlags flags;
    flags.airVHigh = true;
    indicators.paint(flags);
    indicators.tick(Indicator::AirVHigh); // red; the phase is now off
    indicators.paint(AlarmFlags{});
    indicators.paint(flags);
    indicators.tick(Indicator::AirVHigh);
    // Had the phase restarted when the flag came back, this tick would give red; it gives
    // background because the phase stayed at off.
    EXPECT_EQ(indicators.colour(Indicator::AirVHigh), kPanelBackground);
}

// Each pass sets exactly one flag through a member pointer and expects only its paired indicator
// to read true.
TEST(AlarmIndicators, EachIndicatorFollowsItsOwnFlag) {
    const std::pair<bool AlarmFlags::*, Indicator> pairs[] = {
        {&AlarmFlags::airTHigh, Indicator::AirTHigh}, {&AlarmFlags::airTLow, Indicator::AirTLow},
        {&AlarmFlags::irTHigh, Indicator::IrTHigh},   {&AlarmFlags::irTLow, Indicator::IrTLow},
        {&AlarmFlags::airVHigh, Indicator::AirVHigh}, {&AlarmFlags::airVLow, Indicator::AirVLow},
    };
    for (const auto& [flag, indicator] : pairs) {
        AlarmFlags flags;
        flags.*flag = true;
        for (std::size_t i = 0; i < kIndicatorCount; ++i) {
            const auto other = static_cast<Indicator>(i);
            EXPECT_EQ(alarmFlagOf(flags, other), other == indicator);
        }
    }
}

} // namespace
} // namespace quelm::test
