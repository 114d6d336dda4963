/*
 * Turns the client size and the two stored panel heights into the four panel rectangles. The alarm
 * panel and the scroll strip are left out when the client area is too low for them.
 */
#include "core/app/panel_layout.h"

#include <algorithm>

namespace quelm {

using namespace layout;

PanelHeights takePanelHeights(int graphBarClientHeight, int alarmPanelClientHeight) {
    // The margin is added once here, so every alarm panel position below already includes it.
    return {graphBarClientHeight, alarmPanelClientHeight + kAlarmPanelMargin};
}

PanelPlacement placePanels(int clientWidth, int clientHeight, const PanelHeights& heights) {
    // A client width of 1000 gives 770 for the right panels.
    const int rightWidth = std::max(0, clientWidth - kRightPanelsWidthLoss);
    PanelPlacement p;
    p.graphBar = {kRightPanelsLeft, kGraphBarTop, rightWidth, heights.graphBar};
    if (clientHeight > kAlarmPanelMinClientHeight) {
        p.alarmPanel =
            PanelRect{kRightPanelsLeft, clientHeight - heights.alarmPanel - kAlarmPanelBottomGap,
                      rightWidth, heights.alarmPanel};
    }
    p.meterPanel = {0, kMeterPanelTop, kMeterPanelWidth,
                    std::max(0, clientHeight - kMeterPanelHeightLoss)};
    if (clientHeight > kScrollStripMinClientHeight) {
        // With the same numbers, the strip starts at y 445 and is 25 rows high.
        p.scrollStrip =
            PanelRect{kRightPanelsLeft, clientHeight - heights.alarmPanel - kScrollStripBottomGap,
                      rightWidth, kScrollStripHeight};
    }
    return p;
}

} // namespace quelm
