// The alarm rules against the limits in the shown units, and the monitor that
// tells the alarm panel the extreme texts at every frame and the flags only
// when they change.

#include "core/alarms/alarm_monitor.h"

#include "core/meter/frame_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelm {
namespace {

// Each case is checked by feeding its reading, unit state and limits through evaluateAlarms. The
// six flags run three highs, then three lows, in the same order as the six limits. The "highs"
// case passes default limits, so 141, 941 and 5901 must sit just above the default high limits,
// while 22, 25 and 3 stay below them.
TEST(Alarms, CompareInShownUnits) {
    struct Case {
        const char* name;
        ChannelValues slot;
        DisplayUnitState units;
        AlarmLimits limits;
        AlarmFlags expected;
    };
    // The default unit state compares readings as they come; the "quiet", "highs", "lows" and "no
    // reading" cases use it.
    const DisplayUnitState c{};
    // Here 30 C shows as 86 F, above the limit of 85. And 3 m/s times 3.6 shows as 10.8 km/h,
    // above 10. Both flags rise only because the comparison happens after conversion, since the
    // raw 30 and 3 are below their limits.
    const DisplayUnitState fahrenheit{1, "F", KmPerHour, "km/h", 3.6f};
    const Case cases[] = {
        {"quiet", {22, 25, 3, 0, 0}, c, {}, {}},
        {"highs", {141, 941, 5901, 0, 0}, c, {}, {true, true, true, false, false, false}},
        {"lows",
         {-5, -5, 0, 0, 0},
         c,
         {140, 940, 5900, 0, 0, 1},
         {false, false, false, true, true, true}},
        {"no reading never alarms low",
         {kNoData, kNoData, kNoData, 0, 0},
         c,
         {140, 940, 5900, 0, 0, 1},
         {}},
        {"Fahrenheit and km/h",
         {30, 30, 3, 0, 0},
         fahrenheit,
         {85, 85, 10, 0, 0, 0},
         {true, true, true, false, false, false}},
    };
    // The case name is streamed so a failing row can be told apart from the others.
    for (const auto& k : cases) {
        EXPECT_EQ(evaluateAlarms(k.slot, k.units, k.limits), k.expected) << k.name;
    }
}

// ViewLog records the order of the monitor's calls and the last argument each one received, so the
// tests can check both what was repainted and when.
class ViewLog final : public AlarmView {
public:
    std::vector<std::string> calls;
    ExtremeTexts lastExtremes;
    AlarmFlags lastFlags;
    void showExtremes(const ExtremeTexts& t) override {
        calls.push_back("extremes");
        lastExtremes = t;
    }
    void alarmFlagsChanged(const AlarmFlags& f) override {
        calls.push_back("flags");
        lastFlags = f;
    }
};

TEST(AlarmMonitor, PanelHearsFlagsOnlyWhenTheyChangeAndTheWatchdogClears) {
    AlarmLimits limits;
    limits.airTHigh = 30.0f;
    AlarmMonitor monitor([&] { return limits; });
    ViewLog view;
    monitor.setView(&view);
    DisplayUnitState celsius;
    RunningExtremes extremes;
    extremes.airTMax = 35.0f;

    // On the first frame the flags go from none to airTHigh, so the view hears the extremes first
    // and then the flags. The extreme text comes from extremes, formatted as "35.0 C".
    monitor.readingArrived({35.0f, 25.0f, 3.0f, 0.0f, 0.0f}, celsius, extremes);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"extremes", "flags"}));
    EXPECT_TRUE(monitor.flags().airTHigh);
    EXPECT_EQ(view.lastExtremes.airTMax, "35.0 C");
    EXPECT_EQ(monitor.extremeTexts().airTMax, "35.0 C");

    view.calls.clear();
    // At 36 the reading is still over 30, so the flags are unchanged and only the extremes are
    // sent.
    monitor.readingArrived({36.0f, 25.0f, 3.0f, 0.0f, 0.0f}, celsius, extremes);
    EXPECT_EQ(view.calls, std::vector<std::string>{"extremes"}) << "no change, no repaint";

    limits.airTHigh = 40.0f; // a limit changed on the panel counts at the next frame
    monitor.readingArrived({36.0f, 25.0f, 3.0f, 0.0f, 0.0f}, celsius, extremes);
    EXPECT_FALSE(view.lastFlags.airTHigh);

    limits.airTHigh = 30.0f;
    monitor.readingArrived({36.0f, 25.0f, 3.0f, 0.0f, 0.0f}, celsius, extremes);
    ASSERT_TRUE(monitor.flags().airTHigh);
    // clearAlarms both resets the flags and tells the view at once, without waiting for a frame.
    monitor.clearAlarms();
    EXPECT_FALSE(monitor.flags().airTHigh);
    EXPECT_FALSE(view.lastFlags.airTHigh);
    monitor.readingArrived({36.0f, 25.0f, 3.0f, 0.0f, 0.0f}, celsius, extremes);
    EXPECT_TRUE(view.lastFlags.airTHigh) << "the next frame over the limit raises it again";
}

} // namespace
} // namespace quelm
