/*
 * Holds a fixed table of where each meter key is drawn on the panel, with a lookup by key. Helpers
 * turn a key's press or double-click command, taken from meterKeyDefinition, into a command
 * packet.
 */
#include "core/meter/meter_key_places.h"

#include <array>

namespace quelm {
namespace {

constexpr std::array kPlaces{
    MeterKeyPlace{MeterKey::UpperMaxMin, "MAX/MINUP", 56, 290, 28, 20},
    MeterKeyPlace{MeterKey::Average, "AVG", 93, 291, 28, 28},
    MeterKeyPlace{MeterKey::UpperHold, "HOLDUP", 131, 292, 23, 23},
    MeterKeyPlace{MeterKey::IrTemp, "IRT", 94, 331, 23, 20},
    MeterKeyPlace{MeterKey::Units, "UNITS", 88, 389, 33, 22},
    MeterKeyPlace{MeterKey::LowerMaxMin, "MAXMIND", 61, 422, 35, 20},
    MeterKeyPlace{MeterKey::LowerHold, "HOLDD", 115, 422, 35, 20},
    MeterKeyPlace{MeterKey::Area, "AREA", 88, 453, 35, 20},
    MeterKeyPlace{MeterKey::PowerOff, "POWEROFF", 139, 496, 17, 17},
};

} // namespace

std::span<const MeterKeyPlace> meterKeyPlaces() {
    return kPlaces;
}

// Linear search over the nine entries; if none matched, the first entry is returned instead of
// failing.
const MeterKeyPlace& meterKeyPlace(MeterKey key) {
    for (const auto& place : kPlaces) {
        if (place.key == key) {
            return place;
        }
    }
    return kPlaces.front(); // every key has a place
}

CommandPacket pressPacket(MeterKey key) {
    return packetFor(meterKeyDefinition(key).press);
}

// Keys whose definition has no double-click command give an empty result instead of a packet.
std::optional<CommandPacket> doubleClickPacket(MeterKey key) {
    const auto& command = meterKeyDefinition(key).doubleClick;
    if (!command) {
        return std::nullopt;
    }
    return packetFor(*command);
}

} // namespace quelm
