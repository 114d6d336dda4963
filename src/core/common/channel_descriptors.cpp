#include "core/common/channel_descriptors.h"

namespace quelm {

std::string meterUnitText(Channel channel, const DisplayUnitState& units) {
    const ChannelDescriptor& descriptor = describe(channel);
    switch (descriptor.quantity) {
    case Quantity::Temperature:
        return units.tempUnitText;
    case Quantity::Velocity:
        return units.velocityUnitText;
    case Quantity::Flow:
        break;
    }
    return descriptor.name;
}

} // namespace quelm
