/*
 * Lookups over the kMeterKeys table: from a key to its definition, and from a received command
 * back to the key and gesture that send it.
 */
#include "core/meter/meter_keys.h"

namespace quelm {

const MeterKeyDefinition& meterKeyDefinition(MeterKey key) {
    for (const auto& definition : kMeterKeys) {
        if (definition.key == key) {
            return definition;
        }
    }
    return kMeterKeys.front(); // every enumerator has a row
}

// Rows are tried in table order, and within a row the press before the double-click, so the first
// match wins.
std::optional<KeyAction> keyActionFor(const KeyCommand& command) {
    for (const auto& definition : kMeterKeys) {
        if (definition.press == command) {
            return KeyAction{definition.key, false};
        }
        if (definition.doubleClick == command) {
            return KeyAction{definition.key, true};
        }
    }
    return std::nullopt;
}

} // namespace quelm
