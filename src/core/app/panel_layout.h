#pragma once
// Where the four panels of the real-time view go in the main frame's client
// area, recomputed on every resize.
//
// Coordinates are those of the frame's client area: its top-left corner is just
// under the menu bar, the tool bar is docked across its top (y 0 to 29) and the
// status bar across its bottom (the last 19 rows). The panels are placed over
// that whole area, so y = 30 is flush under the tool bar and H - 19 flush on the
// status bar.

#include <optional>

namespace quelm {

struct PanelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PanelRect&) const = default;
};

// The two heights the layout takes once, at the first resize.
struct PanelHeights {
    int graphBar = 0;
    int alarmPanel = 0; // the alarm panel's client height plus kAlarmPanelMargin
};

struct PanelPlacement {
    PanelRect graphBar;
    std::optional<PanelRect> alarmPanel; // empty: too low, keep the last place
    PanelRect meterPanel;
    std::optional<PanelRect> scrollStrip; // empty: too low, keep the last place
};

namespace layout {
inline constexpr int kToolBarHeight = 30;
inline constexpr int kStatusBarHeight = 19;
inline constexpr int kMeterPanelWidth = 228;
inline constexpr int kMeterPanelTop = 31;
inline constexpr int kMeterPanelHeightLoss = 50;
inline constexpr int kRightPanelsLeft = 228;
inline constexpr int kRightPanelsWidthLoss = 230;
inline constexpr int kGraphBarTop = 30;
inline constexpr int kAlarmPanelMargin = 10;
inline constexpr int kAlarmPanelBottomGap = 22;
inline constexpr int kScrollStripBottomGap = 45;
inline constexpr int kScrollStripHeight = 25;
// The alarm panel is placed only when the client area is higher than this,
inline constexpr int kAlarmPanelMinClientHeight = 262;
// and the scroll strip only when it is higher than this.
inline constexpr int kScrollStripMinClientHeight = 284;
} // namespace layout

PanelHeights takePanelHeights(int graphBarClientHeight, int alarmPanelClientHeight);

// Sizes that would come out negative in a very small window are clamped to 0.
PanelPlacement placePanels(int clientWidth, int clientHeight, const PanelHeights& heights);

} // namespace quelm
