/*
 * Keeps one bool member per channel group and reaches it through a table of member pointers
 * indexed by the group, so shows() and setShown() need no switch and press() can set every flag in
 * one loop.
 */
#include "core/realtime/graph_channels.h"

#include <iterator>

namespace quelm {

namespace {

// Each group's flag, in the groups' order.
constexpr bool GraphChannels::*kGroupFlags[] = {
    &GraphChannels::airT,
    &GraphChannels::irT,
    &GraphChannels::airV,
    &GraphChannels::flow,
};
// Ties the table to the group count, so a new group cannot be added without its flag.
static_assert(std::size(kGroupFlags) == kChannelGroupCount);

// Relies on the buttons listing the groups first, in the groups' order, so a group's value is also
// its button's.
ChannelButton buttonOf(ChannelGroup group) {
    return static_cast<ChannelButton>(group);
}

} // namespace

void GraphChannels::press(ChannelButton button) {
    const bool all = button == ChannelButton::Combine;
    for (const ChannelGroupDescriptor& group : kChannelGroups) {
        setShown(group.group, all || button == buttonOf(group.group));
    }
}

bool GraphChannels::shows(Channel channel) const {
    return shows(describe(channel).group);
}

bool GraphChannels::shows(ChannelGroup group) const {
    return this->*kGroupFlags[static_cast<std::size_t>(group)];
}

void GraphChannels::setShown(ChannelGroup group, bool shown) {
    this->*kGroupFlags[static_cast<std::size_t>(group)] = shown;
}

} // namespace quelm
