/*
 * Judges stored channel values, and picks a channel's unit text from the quantity in its
 * descriptor.
 */
#include "core/common/channel_descriptors.h"

#include <cmath>

namespace quelm {

bool holdsReading(Channel channel, float stored) {
    if (!std::isfinite(stored)) {
        return false;
    }
    const bool temperature = describe(channel).quantity == Quantity::Temperature;
    // kNoData (-9000) falls below both floors. The IRT under-range value -55 is above -100, so it
    // counts as a reading, while any negative velocity or flow does not.
    return stored >= (temperature ? kLowestTemperature : 0.0f);
}

std::string unitText(Channel channel, const std::string& temperature, const std::string& velocity) {
    const ChannelDescriptor& descriptor = describe(channel);
    switch (descriptor.quantity) {
    case Quantity::Temperature:
        return temperature;
    case Quantity::Velocity:
        return velocity;
    case Quantity::Flow:
        break;
    }
    return descriptor.name;
}

std::string meterUnitText(Channel channel, const DisplayUnitState& units) {
    return unitText(channel, units.tempUnitText, units.velocityUnitText);
}

} // namespace quelm
