/*
 * Checks the fixed table of nine meter keys: each entry's control id, position and size, and that
 * the per-key lookup returns the very entry held in the table. It also checks the command packets
 * built for a key press and a double click. The packet checks cover whole packets for a few keys
 * and, for every key, the bytes that differ from key to key.
 */
#include "core/meter/meter_key_places.h"

#include <gtest/gtest.h>

namespace quelm {
namespace {

TEST(MeterKeys, PlacesAndSizesOfTheNineKeys) {
    // Expected place of one key, listed in the order meterKeyPlaces() returns them, so index i is
    // compared with entry i.
    struct Place {
        int id, x, y, w, h;
    };
    const Place expected[] = {
        {1046, 56, 290, 28, 20},  {1052, 93, 291, 28, 28}, {1044, 131, 292, 23, 23},
        {1047, 94, 331, 23, 20},  {1055, 88, 389, 33, 22}, {1048, 61, 422, 35, 20},
        {1049, 115, 422, 35, 20}, {1056, 88, 453, 35, 20}, {1045, 139, 496, 17, 17},
    };
    ASSERT_EQ(meterKeyPlaces().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const MeterKeyPlace& k = meterKeyPlaces()[i];
        EXPECT_EQ(meterKeyDefinition(k.key).controlId, expected[i].id);
        EXPECT_EQ(k.x, expected[i].x) << k.name;
        EXPECT_EQ(k.y, expected[i].y) << k.name;
        EXPECT_EQ(k.width, expected[i].w) << k.name;
        EXPECT_EQ(k.height, expected[i].h) << k.name;
        // Compares addresses, not values: meterKeyPlace must hand back a reference into the same
        // table that meterKeyPlaces() exposes.
        EXPECT_EQ(&meterKeyPlace(k.key), &k);
    }
}

TEST(MeterKeys, PressAndDoubleClickPackets) {
    using P = CommandPacket;
    EXPECT_EQ(pressPacket(MeterKey::Units),
              (P{0xFF, 0xAA, 0x55, 0x6B, 0x28, 0x00, 0x00, 0x00, 0x93, 0x00, 0xFF}));
    EXPECT_EQ(pressPacket(MeterKey::Area),
              (P{0xFF, 0xAA, 0x55, 0x6B, 0x46, 0x46, 0x00, 0x00, 0xF7, 0x00, 0xFF}));
    EXPECT_EQ(pressPacket(MeterKey::IrTemp),
              (P{0xFF, 0xAA, 0x55, 0x69, 0x0A, 0x00, 0x00, 0x00, 0x73, 0x00, 0xFF}));
    EXPECT_EQ(doubleClickPacket(MeterKey::UpperHold),
              (P{0xFF, 0xAA, 0x55, 0x6B, 0x21, 0x00, 0x00, 0x00, 0x8C, 0x00, 0xFF}));

    struct Bytes {
        MeterKey key;
        std::uint8_t press;
        int doubleClick; // -1: none
    };
    // A key marked -1 must give no double-click packet at all. Every other key must give one whose
    // bytes at index 3, 4 and 5 are 0x6B, the listed code and zero.
    const Bytes table[] = {
        {MeterKey::UpperMaxMin, 0x0A, 0x0B}, {MeterKey::Average, 0x14, 0x16},
        {MeterKey::UpperHold, 0x1E, 0x21},   {MeterKey::IrTemp, 0x0A, -1},
        {MeterKey::Units, 0x28, 0x2C},       {MeterKey::LowerMaxMin, 0x3C, 0x42},
        {MeterKey::LowerHold, 0x32, -1},     {MeterKey::Area, 0x46, 0x4D},
        {MeterKey::PowerOff, 0x50, -1},
    };
    for (const Bytes& b : table) {
        EXPECT_EQ(pressPacket(b.key)[4], b.press) << meterKeyPlace(b.key).name;
        const auto twice = doubleClickPacket(b.key);
        // ASSERT stops the test at the first key whose packet presence differs from the table,
        // naming that key.
        ASSERT_EQ(twice.has_value(), b.doubleClick >= 0) << meterKeyPlace(b.key).name;
        if (twice) {
            EXPECT_EQ((*twice)[3], 0x6B);
            EXPECT_EQ((*twice)[4], b.doubleClick);
            EXPECT_EQ((*twice)[5], 0x00);
        }
    }
}

} // namespace
} // namespace quelm
