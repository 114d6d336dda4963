#pragma once
// The nine keys of the meter panel: where each sits on the meter picture and
// which command packets it sends.

#include "meter/command_packet.h"

#include <optional>
#include <span>

namespace quelm {

enum class MeterKey {
    UpperMaxMin,
    Average,
    UpperHold,
    InfraRed,
    Units,
    LowerMaxMin,
    LowerHold,
    Area,
    PowerOff,
};

// Bytes 3, 4 and 5 of a command packet.
struct KeyCommand {
    std::uint8_t command;
    std::uint8_t first;
    std::uint8_t second;
};

struct MeterKeyDef {
    MeterKey key;
    int controlId;
    const char* name; // the key's name on the template
    int x, y, width, height;
    KeyCommand press;
    std::optional<KeyCommand> doubleClick;
};

// The nine keys, in the order they are created.
std::span<const MeterKeyDef> meterKeys();

const MeterKeyDef& meterKey(MeterKey key);

CommandPacket pressPacket(MeterKey key);
// Empty for keys that send nothing on a double-click.
std::optional<CommandPacket> doubleClickPacket(MeterKey key);

} // namespace quelm
