/*
 * Holds the table of the nine panel keys, each with its control id, template name, rectangle on
 * the meter picture and the command bytes it sends on a press and on a double-click, and builds
 * command packets from those bytes. Lookups index the table by the key's enum value, so the rows
 * must stay in MeterKey order. Eight keys send the key command byte followed by their own codes;
 * the infra-red key uses its own command byte.
 */
#include "meter/meter_keys.h"

#include <array>

namespace quelm {
namespace {

constexpr std::uint8_t kKeyCommand = 0x6B;
constexpr std::uint8_t kInfraRedCommand = 0x69;

// The second byte is zero unless given; only Area passes one.
constexpr KeyCommand key(std::uint8_t first, std::uint8_t second = 0x00) {
    return {kKeyCommand, first, second};
}

// Three keys (InfraRed, LowerHold, PowerOff) have no double-click command, which makes
// doubleClickPacket return empty for them.
constexpr std::array kKeys{
    MeterKeyDef{MeterKey::UpperMaxMin, 1046, "MAX/MINUP", 56, 290, 28, 20, key(0x0A), key(0x0B)},
    MeterKeyDef{MeterKey::Average, 1052, "AVG", 93, 291, 28, 28, key(0x14), key(0x16)},
    MeterKeyDef{MeterKey::UpperHold, 1044, "HOLDUP", 131, 292, 23, 23, key(0x1E), key(0x21)},
    MeterKeyDef{MeterKey::InfraRed,
                1047,
                "IRT",
                94,
                331,
                23,
                20,
                {kInfraRedCommand, 0x0A, 0x00},
                std::nullopt},
    MeterKeyDef{MeterKey::Units, 1055, "UNITS", 88, 389, 33, 22, key(0x28), key(0x2C)},
    MeterKeyDef{MeterKey::LowerMaxMin, 1048, "MAXMIND", 61, 422, 35, 20, key(0x3C), key(0x42)},
    MeterKeyDef{MeterKey::LowerHold, 1049, "HOLDD", 115, 422, 35, 20, key(0x32), std::nullopt},
    MeterKeyDef{MeterKey::Area, 1056, "AREA", 88, 453, 35, 20, key(0x46, 0x46), key(0x4D)},
    MeterKeyDef{MeterKey::PowerOff, 1045, "POWEROFF", 139, 496, 17, 17, key(0x50), std::nullopt},
};

CommandPacket packetOf(const KeyCommand& c) {
    return buildCommandPacket(c.command, c.first, c.second);
}

} // namespace

std::span<const MeterKeyDef> meterKeys() {
    return kKeys;
}

const MeterKeyDef& meterKey(MeterKey key) {
    // Plain indexing by the enum's value, correct only while kKeys lists the keys in MeterKey
    // order; no bounds check is made.
    return kKeys[static_cast<std::size_t>(key)];
}

CommandPacket pressPacket(MeterKey key) {
    return packetOf(meterKey(key).press);
}

std::optional<CommandPacket> doubleClickPacket(MeterKey key) {
    const auto& c = meterKey(key).doubleClick;
    if (!c) {
        return std::nullopt;
    }
    return packetOf(*c);
}

} // namespace quelm
