#pragma once
// The nine keys of the meter and the command each sends when pressed and when
// double-clicked. The meter panel sends them; the virtual meter obeys them.

#include "core/meter/command_packet.h"

#include <array>
#include <cstdint>
#include <optional>

namespace quelm {

enum class MeterKey {
    UpperMaxMin, // "MAX/MINUP"
    Average,     // "AVG"
    UpperHold,   // "HOLDUP"
    IrTemp,      // "IRT"
    Units,       // "UNITS"
    LowerMaxMin, // "MAXMIND"
    LowerHold,   // "HOLDD"
    Area,        // "AREA"
    PowerOff,    // "POWEROFF"
};

// Bytes 3, 4 and 5 of a command packet.
struct KeyCommand {
    std::uint8_t command;
    std::uint8_t first;
    std::uint8_t second;

    bool operator==(const KeyCommand&) const = default;
};

struct MeterKeyDefinition {
    MeterKey key;
    int controlId;
    KeyCommand press;
    std::optional<KeyCommand> doubleClick;
};

inline constexpr std::array<MeterKeyDefinition, 9> kMeterKeys{{
    {MeterKey::UpperMaxMin, 1046, {0x6B, 0x0A, 0x00}, KeyCommand{0x6B, 0x0B, 0x00}},
    {MeterKey::Average, 1052, {0x6B, 0x14, 0x00}, KeyCommand{0x6B, 0x16, 0x00}},
    {MeterKey::UpperHold, 1044, {0x6B, 0x1E, 0x00}, KeyCommand{0x6B, 0x21, 0x00}},
    {MeterKey::IrTemp, 1047, {0x69, 0x0A, 0x00}, std::nullopt},
    {MeterKey::Units, 1055, {0x6B, 0x28, 0x00}, KeyCommand{0x6B, 0x2C, 0x00}},
    {MeterKey::LowerMaxMin, 1048, {0x6B, 0x3C, 0x00}, KeyCommand{0x6B, 0x42, 0x00}},
    {MeterKey::LowerHold, 1049, {0x6B, 0x32, 0x00}, std::nullopt},
    {MeterKey::Area, 1056, {0x6B, 0x46, 0x46}, KeyCommand{0x6B, 0x4D, 0x00}},
    {MeterKey::PowerOff, 1045, {0x6B, 0x50, 0x00}, std::nullopt},
}};

const MeterKeyDefinition& meterKeyDefinition(MeterKey key);

inline CommandPacket packetFor(const KeyCommand& c) {
    return buildCommandPacket(c.command, c.first, c.second);
}

// Which key action a received command is: the key and whether it was a double-click.
struct KeyAction {
    MeterKey key;
    bool doubleClick;
};
std::optional<KeyAction> keyActionFor(const KeyCommand& command);

} // namespace quelm
