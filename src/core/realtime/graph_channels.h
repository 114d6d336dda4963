#pragma once
// Which channels the live graph draws, chosen with the graph bar's buttons.
// Lives for the program's run only.

#include "core/common/channels.h"

namespace quelm {

// The graph bar's channel buttons.
enum class ChannelButton { AirT, IrT, AirV, Flow, Combine };

struct GraphChannels {
    bool airT = true;
    bool irT = true;
    bool airV = true;
    bool flow = true; // both CFM and CMM

    // One channel button alone on; "Combine" turns all four on.
    void press(ChannelButton button);
    // Whether the line and legend entry of a store channel are drawn.
    bool shows(Channel channel) const;

    bool operator==(const GraphChannels&) const = default;
};

} // namespace quelm
