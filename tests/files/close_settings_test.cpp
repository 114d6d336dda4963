/*
 * Writes the COM port and six alarm limit texts with writeSettingsAtClose into a settings file in
 * a temporary folder. It checks them by reading back through SettingsFile and readAlarmLimitTexts,
 * and by scanning the raw file text for their order. A second test reads a folder where nothing
 * was written and expects the default texts.
 */
#include "core/settings/close_settings.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quelm::test {
namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CloseSettings, WritesPortThenTheSixLimitsInOrderAndReadsThemBack) {
    TempDir docs;
    SettingsFile settings(docs.path());
    // The empty third text must be written as a key with nothing after the equals sign and must
    // read back as empty.
    const LimitTexts texts{"120.5", "900", "", "-3.0", "500.0", "1.0"};
    ASSERT_TRUE(writeSettingsAtClose(settings, 7, texts).ok());

    EXPECT_EQ(settings.readInt(Setting::ComPort), 7);
    EXPECT_EQ(readAlarmLimitTexts(settings), texts);
    const std::string file = readAll(settings.file());
    const char* order[] = {"COM num=7",       "Hi1 limit=120.5",  "Hi2 limit=900", "Hi3 limit=",
                           "Low1 limit=-3.0", "Low2 limit=500.0", "Low3 limit=1.0"};
    // Each search starts where the previous entry was found, so the test passes only if the
    // entries appear in this order.
    std::size_t at = 0;
    for (const char* entry : order) {
        const std::size_t found = file.find(entry, at);
        ASSERT_NE(found, std::string::npos) << entry << " in\n" << file;
        at = found;
    }

    // A second close with nothing changed writes the same file.
    ASSERT_TRUE(writeSettingsAtClose(settings, 7, texts).ok());
    EXPECT_EQ(readAll(settings.file()), file);
}

TEST(CloseSettings, LimitsDefaultWhenAbsent) {
    TempDir docs;
    SettingsFile settings(docs.path());
    EXPECT_EQ(readAlarmLimitTexts(settings),
              (LimitTexts{"140.0", "940.0", "5900.0", "0.0", "0.0", "0.0"}));
}

} // namespace
} // namespace quelm::test
