/*
 * Turns a client size into the plot rectangle: client 1000x600 with upper 40 and lower 60 gives
 * left 309, top 70, right 950, bottom 488.
 */
#include "core/realtime/live_plot_geometry.h"

#include <algorithm>

namespace quelm {

PlotRect livePlotRect(int clientWidth, int clientHeight, int upperHeight, int lowerHeight) {
    using namespace live_graph;
    return {kPlotLeft, upperHeight + kPlotTopGap, clientWidth - kPlotRightMargin,
            clientHeight - lowerHeight - kPlotBottomGap};
}

IntPoint clampToPlot(IntPoint point, const PlotRect& plot) {
    return {std::max(plot.left, std::min(point.x, plot.right)),
            std::max(plot.top, std::min(point.y, plot.bottom))};
}

} // namespace quelm
