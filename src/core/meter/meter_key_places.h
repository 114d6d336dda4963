#pragma once
// Where each of the nine keys sits on the meter panel's picture, in the
// panel's client pixels, with the key's name on the panel.

#include "core/meter/meter_keys.h"

#include <span>

namespace quelm {

struct MeterKeyPlace {
    MeterKey key;
    const char* name;
    int x, y, width, height;
};

// The nine keys, in the order they are created.
std::span<const MeterKeyPlace> meterKeyPlaces();

const MeterKeyPlace& meterKeyPlace(MeterKey key);

CommandPacket pressPacket(MeterKey key);
// Empty for keys that send nothing on a double-click.
std::optional<CommandPacket> doubleClickPacket(MeterKey key);

} // namespace quelm
