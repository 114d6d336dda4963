#pragma once
// Which channels the live graph draws, chosen with the graph bar's buttons.
// Lives for the program's run only.

#include "core/common/channel_descriptors.h"
#include "core/common/channels.h"

#include <cstddef>

namespace quelm {

// The graph bar's channel buttons: one for each channel group, in the groups' order, then
// "Combine".
enum class ChannelButton { AirT, IrT, AirV, Flow, Combine };
inline constexpr std::size_t kChannelButtonCount = kChannelGroupCount + 1;
static_assert(static_cast<std::size_t>(ChannelButton::Combine) + 1 == kChannelButtonCount);

inline constexpr const char* kCombineButtonName = "Combine";

// The face of a channel button: its group's button name, or "Combine".
constexpr const char* channelButtonName(ChannelButton button) {
    return button == ChannelButton::Combine
               ? kCombineButtonName
               : describe(static_cast<ChannelGroup>(button)).buttonName;
}

struct GraphChannels {
    bool airT = true;
    bool irT = true;
    bool airV = true;
    bool flow = true; // both CFM and CMM

    // One channel button alone on; "Combine" turns all four on.
    void press(ChannelButton button);
    // Whether the line and legend entry of a store channel are drawn.
    bool shows(Channel channel) const;
    // Whether a group's channels are drawn, and drawing them or not.
    bool shows(ChannelGroup group) const;
    void setShown(ChannelGroup group, bool shown);

    bool operator==(const GraphChannels&) const = default;
};

} // namespace quelm
