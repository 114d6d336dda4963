#include "files/settings_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace quelm {
namespace {

TEST(SettingsFile, DefaultsOnAFreshMachineAndTheFolderAppears) {
    test::TempDir docs;
    const SettingsFile settings(docs.path());
    EXPECT_EQ(settings.file(), docs.path() / "Quelm" / "Quelm.ini");
    EXPECT_FALSE(std::filesystem::exists(settings.folder()));

    struct Case {
        Setting setting;
        const char* text;
    };
    const Case cases[] = {
        {Setting::ComPort, "1"},      {Setting::YGainIndex, "3"},  {Setting::YOffsetIndex, "0"},
        {Setting::AirTHigh, "140.0"}, {Setting::IrTHigh, "940.0"}, {Setting::AirVHigh, "5900.0"},
        {Setting::AirTLow, "0.0"},    {Setting::IrTLow, "0.0"},    {Setting::AirVLow, "0.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings.readText(c.setting), c.text);
    }
    EXPECT_EQ(settings.readInt(Setting::YGainIndex), 3);
    EXPECT_TRUE(std::filesystem::is_directory(settings.folder())) << "created by the first read";
    EXPECT_FALSE(std::filesystem::exists(settings.file())) << "reads never create the file";
}

TEST(SettingsFile, SectionsAndKeysAsStored) {
    const struct {
        Setting setting;
        const char* section;
        const char* key;
    } rows[] = {
        {Setting::ComPort, "COMInfo", "COM num"},
        {Setting::YGainIndex, "YGAINInfo", "GAIN num"},
        {Setting::YOffsetIndex, "YOFFSETInfo", "OFFSET num"},
        {Setting::AirTHigh, "Alarmhi1Info", "Hi1 limit"},
        {Setting::IrTHigh, "Alarmhi2Info", "Hi2 limit"},
        {Setting::AirVHigh, "Alarmhi3Info", "Hi3 limit"},
        {Setting::AirTLow, "Alarmlow1Info", "Low1 limit"},
        {Setting::IrTLow, "Alarmlow2Info", "Low2 limit"},
        {Setting::AirVLow, "Alarmlow3Info", "Low3 limit"},
    };
    test::TempDir docs;
    const SettingsFile settings(docs.path());
    for (const auto& r : rows) {
        EXPECT_STREQ(settingDefinition(r.setting).section, r.section);
        EXPECT_STREQ(settingDefinition(r.setting).key, r.key);
        ASSERT_TRUE(settings.writeText(r.setting, "7"));
        EXPECT_EQ(ProfileFile(settings.file()).readText(r.section, r.key, "absent"), "7");
    }
}

TEST(SettingsFile, WritesRecreateAMissingFolder) {
    test::TempDir docs;
    const SettingsFile settings(docs.path());
    ASSERT_TRUE(settings.writeInt(Setting::ComPort, 3));
    std::filesystem::remove_all(settings.folder());
    ASSERT_TRUE(settings.writeInt(Setting::ComPort, 5));
    EXPECT_EQ(settings.readInt(Setting::ComPort), 5);
}

} // namespace
} // namespace quelm
