#include "core/realtime/graph_channels.h"

namespace quelm {

void GraphChannels::press(ChannelButton button) {
    const bool all = button == ChannelButton::Combine;
    airT = all || button == ChannelButton::AirT;
    irT = all || button == ChannelButton::IrT;
    airV = all || button == ChannelButton::AirV;
    flow = all || button == ChannelButton::Flow;
}

bool GraphChannels::shows(Channel channel) const {
    switch (channel) {
    case AirT:
        return airT;
    case IrT:
        return irT;
    case AirV:
        return airV;
    case Cfm:
    case Cmm:
        return flow;
    }
    return false;
}

} // namespace quelm
