#include "core/app/panel_layout.h"

#include <gtest/gtest.h>

namespace quelm {
namespace {

// Graph bar and alarm panel both 94 pixels high inside (47 dialog units).
const PanelHeights kHeights = takePanelHeights(94, 94);

TEST(PanelLayout, TakesTheAlarmPanelHeightWithItsMargin) {
    EXPECT_EQ(kHeights.graphBar, 94);
    EXPECT_EQ(kHeights.alarmPanel, 104);
}

struct LayoutCase {
    int width, height;
    PanelRect graphBar;
    std::optional<PanelRect> alarmPanel;
    PanelRect meterPanel;
    std::optional<PanelRect> scrollStrip;
};

TEST(PanelLayout, PlacesThePanelsForTheClientSize) {
    const LayoutCase cases[] = {
        // A maximised window on a 1600 x 900 screen.
        {1600,
         840,
         {228, 30, 1370, 94},
         PanelRect{228, 714, 1370, 104},
         {0, 31, 228, 790},
         PanelRect{228, 691, 1370, 25}},
        // Just high enough for both.
        {1024,
         285,
         {228, 30, 794, 94},
         PanelRect{228, 159, 794, 104},
         {0, 31, 228, 235},
         PanelRect{228, 136, 794, 25}},
        // 284 high: the alarm panel moves, the scroll strip keeps its place.
        {1024,
         284,
         {228, 30, 794, 94},
         PanelRect{228, 158, 794, 104},
         {0, 31, 228, 234},
         std::nullopt},
        // 263 high: still the alarm panel.
        {800,
         263,
         {228, 30, 570, 94},
         PanelRect{228, 137, 570, 104},
         {0, 31, 228, 213},
         std::nullopt},
        // 262 high: neither moves.
        {800, 262, {228, 30, 570, 94}, std::nullopt, {0, 31, 228, 212}, std::nullopt},
        // A tiny window: sizes never go negative.
        {100, 40, {228, 30, 0, 94}, std::nullopt, {0, 31, 228, 0}, std::nullopt},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const PanelPlacement p = placePanels(c.width, c.height, kHeights);
        EXPECT_EQ(p.graphBar, c.graphBar);
        EXPECT_EQ(p.alarmPanel, c.alarmPanel);
        EXPECT_EQ(p.meterPanel, c.meterPanel);
        EXPECT_EQ(p.scrollStrip, c.scrollStrip);
    }
}

TEST(PanelLayout, PanelsFitBetweenToolBarAndStatusBar) {
    for (int height : {285, 500, 840, 1200}) {
        SCOPED_TRACE(height);
        const PanelPlacement p = placePanels(1600, height, kHeights);
        const int statusBarTop = height - layout::kStatusBarHeight;
        EXPECT_GE(p.graphBar.y, layout::kToolBarHeight);
        EXPECT_GE(p.meterPanel.y, layout::kToolBarHeight);
        EXPECT_LE(p.meterPanel.y + p.meterPanel.height, statusBarTop);
        EXPECT_LE(p.alarmPanel->y + p.alarmPanel->height, statusBarTop);
        // The scroll strip sits between the graph and the alarm panel; its last two
        // rows lie over the blank top margin of the alarm panel, whose window is
        // kAlarmPanelMargin higher than its contents.
        EXPECT_EQ(p.scrollStrip->y + p.scrollStrip->height, p.alarmPanel->y + 2);
        // Right of the meter panel, not over it.
        EXPECT_GE(p.graphBar.x, p.meterPanel.x + p.meterPanel.width);
    }
}

} // namespace
} // namespace quelm
