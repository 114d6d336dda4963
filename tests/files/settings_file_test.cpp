/*
 * Tests SettingsFile, which keeps the program's settings in Quelm/Quelm.ini under a given
 * documents folder. Reads fall back to built-in defaults, create the folder but never the file,
 * and keep answering from the file as it was first read. Each write starts from the file as it is
 * on disk and changes only its own key. Writes keep the other text, the line endings, the mode and
 * links, and refuse folders, read-only files and files that could not be read, with a reason. The
 * SettingsFileOnDisk fixture makes the folder first, so hand-written contents can be in place
 * before anything is read.
 */
#include "core/settings/settings_file.h"

#include "support/as_ordinary_user.h"
#include "support/temp_dir.h"
#include "support/windows_skips.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <chrono>
#include <fstream>
#include <sstream>

namespace quelm {
namespace {

TEST(SettingsFile, DefaultsOnAFreshMachineAndTheFolderAppears) {
    test::TempDir docs;
    const SettingsFile settings(docs.path());
    EXPECT_EQ(settings.file(), docs.path() / "Quelm" / "Quelm.ini");
    // Constructing a SettingsFile touches nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(settings.folder()));

    struct Case {
        Setting setting;
        const char* text;
    };
    // Defaults come back as text, with limits written with one decimal, such as 140.0.
    const Case cases[] = {
        {Setting::ComPort, "1"},      {Setting::YGainIndex, "3"},  {Setting::YOffsetIndex, "0"},
        {Setting::AirTHigh, "140.0"}, {Setting::IrTHigh, "940.0"}, {Setting::AirVHigh, "5900.0"},
        {Setting::AirTLow, "0.0"},    {Setting::IrTLow, "0.0"},    {Setting::AirVLow, "0.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings.readText(c.setting), c.text);
    }
    // The integer read parses the same default text, 3.
    EXPECT_EQ(settings.readInt(Setting::YGainIndex), 3);
    EXPECT_TRUE(std::filesystem::is_directory(settings.folder())) << "created by the first read";
    EXPECT_FALSE(std::filesystem::exists(settings.file())) << "reads never create the file";
}

// Each row is checked against settingDefinition and also against what a plain ProfileFile finds
// after a write, so the table and the stored layout must agree.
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
        {Setting::WindowPlace, "WindowInfo", "Place"},
    };
    test::TempDir docs;
    const SettingsFile settings(docs.path());
    for (const auto& r : rows) {
        EXPECT_STREQ(settingDefinition(r.setting).section, r.section);
        EXPECT_STREQ(settingDefinition(r.setting).key, r.key);
        ASSERT_TRUE(settings.writeText(r.setting, "7"));
        // With absent as the fallback, a wrong section or key reads as absent instead of 7.
        EXPECT_EQ(ProfileFile(settings.file()).readText(r.section, r.key, "absent"), "7");
    }
}

TEST(SettingsFile, WritesRecreateAMissingFolder) {
    test::TempDir docs;
    const SettingsFile settings(docs.path());
    ASSERT_TRUE(settings.writeInt(Setting::ComPort, 3));
    // The folder disappears between writes; the next write must create it again.
    std::filesystem::remove_all(settings.folder());
    ASSERT_TRUE(settings.writeInt(Setting::ComPort, 5));
    EXPECT_EQ(settings.readInt(Setting::ComPort), 5);
}

// A settings folder holding a file the user has written by hand.
class SettingsFileOnDisk : public ::testing::Test {
protected:
    // The folder exists before any test body runs, so put can write Quelm.ini before the first
    // read.
    SettingsFileOnDisk() { std::filesystem::create_directories(settings.folder()); }

    void put(const std::string& text) const {
        // Binary mode keeps the \r\n endings byte for byte.
        std::ofstream(settings.file(), std::ios::binary) << text;
    }
    std::string contents() const { return contentsOf(settings.file()); }
    static std::string contentsOf(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
#ifndef _WIN32
    unsigned mode() const {
        struct stat st {};
        ::stat(settings.file().c_str(), &st);
        // The mask keeps the permission and special bits and drops the file-type bits, so 0600
        // compares as 0600.
        return st.st_mode & 07777;
    }
#endif

    // CRLF endings, a comment line and a section the program does not know, all of which a write
    // must keep.
    static constexpr const char* kHandWritten = "; kept by hand\r\n"
                                                "[YGAINInfo]\r\nGAIN num=7\r\n"
                                                "[Mine]\r\nfoo=bar\r\n";
    test::TempDir docs;
    SettingsFile settings{docs.path()};
};

TEST_F(SettingsFileOnDisk, AWriteChangesItsKeyAndKeepsTheRestAndTheLineEnding) {
    put(kHandWritten);
    // The missing section is appended at the end, using the file's own CRLF ending.
    ASSERT_TRUE(settings.writeInt(Setting::ComPort, 4).ok());
    EXPECT_EQ(contents(), "; kept by hand\r\n[YGAINInfo]\r\nGAIN num=7\r\n[Mine]\r\nfoo=bar\r\n"
                          "[COMInfo]\r\nCOM num=4\r\n");
}

TEST_F(SettingsFileOnDisk, TheFileIsReadOnceAndWritesMergeWithWhatIsOnDisk) {
    put(kHandWritten);
    // This first read fixes what later reads answer.
    EXPECT_EQ(settings.readInt(Setting::YGainIndex), 7);
    // Changed behind the program's back: reads keep answering from the first reading...
    put("[YGAINInfo]\nGAIN num=2\n[COMInfo]\nCOM num=9\n");
    EXPECT_EQ(settings.readInt(Setting::YGainIndex), 7);
    // ComPort still reads the default 1, not the 9 now on disk.
    EXPECT_EQ(settings.readInt(Setting::ComPort), 1);
    // ...but a write starts from the file as it is now, and later reads see the result.
    ASSERT_TRUE(settings.writeInt(Setting::YOffsetIndex, 3).ok());
    // The write starts from the changed file, keeps its LF endings and appends only the new
    // section.
    EXPECT_EQ(contents(), "[YGAINInfo]\nGAIN num=2\n[COMInfo]\nCOM num=9\n"
                          "[YOFFSETInfo]\nOFFSET num=3\n");
    // After the write, reads answer from the merged file, so the 9 shows.
    EXPECT_EQ(settings.readInt(Setting::ComPort), 9);
}

TEST_F(SettingsFileOnDisk, AnUnreadableFileIsNeverWrittenOver) {
#ifdef _WIN32
    GTEST_SKIP() << test::kWindowsHasNoFileModes;
#else
    put(kHandWritten);
    ::chmod(settings.file().c_str(), 0);
    // Root could read a mode-0 file, so the checks run as an ordinary user, who cannot.
    const std::string outcome = test::runAsOrdinaryUser(
        [this]() -> std::string {
            std::string failures;
            const SettingsFile mine(docs.path());
            // A new SettingsFile is used so that its first read meets the locked file.
            if (mine.readStatus().ok() ||
                mine.readStatus().reason().find("permission was denied") == std::string::npos) {
                failures += "read: '" + mine.readStatus().reason() + "'\n";
            }
            // After the failed read, YGainIndex gives the default 3, not the 7 in the file.
            if (mine.readInt(Setting::YGainIndex) != 3) {
                failures += "an unreadable file reads as the defaults\n";
            }
            const Status saved = mine.writeInt(Setting::ComPort, 2);
            if (saved.ok() || saved.reason().find("not saved") == std::string::npos) {
                failures += "write: '" + saved.reason() + "'\n";
            }
            // Readable again by the close: still not written, it would store the defaults.
            ::chmod(mine.file().c_str(), 0600);
            // Once the read has failed, this object refuses every write, so the user's file is not
            // replaced by defaults.
            if (mine.writeInt(Setting::ComPort, 2).ok()) {
                failures += "written after it became readable\n";
            }
            return failures;
        },
        {settings.folder(), settings.file()});
    EXPECT_EQ(outcome, "");
    // Seen from the test process, the file still holds the hand-written text exactly.
    EXPECT_EQ(contents(), kHandWritten);
#endif
}

TEST_F(SettingsFileOnDisk, AFolderInPlaceOfTheFileIsReportedAndLeft) {
    // A folder stands where Quelm.ini should be.
    std::filesystem::create_directory(settings.file());
    EXPECT_NE(settings.readStatus().reason().find("not a regular file"), std::string::npos)
        << settings.readStatus().reason();
    EXPECT_FALSE(settings.writeInt(Setting::ComPort, 2).ok());
    // The refused write leaves the folder in place.
    EXPECT_TRUE(std::filesystem::is_directory(settings.file()));
}

TEST_F(SettingsFileOnDisk, AReadOnlyFileIsRefusedAndKept) {
    put(kHandWritten);
    // Read permission only, for all users, so the write must be refused on every platform.
    std::filesystem::permissions(settings.file(), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
    const Status refused = settings.writeInt(Setting::ComPort, 4);
    EXPECT_NE(refused.reason().find("read-only"), std::string::npos) << refused.reason();
    // The refusal leaves the file's contents untouched.
    EXPECT_EQ(contents(), kHandWritten);
}

TEST_F(SettingsFileOnDisk, WritesKeepModeAndLinksAndRefuseAReadOnlyFile) {
#ifdef _WIN32
    GTEST_SKIP() << test::kWindowsHasNoFileModes;
#else
    put(kHandWritten);
    ::chmod(settings.file().c_str(), 0600);
    ASSERT_TRUE(settings.writeInt(Setting::ComPort, 3).ok());
    // The rewritten file keeps 0600 rather than getting a new file's default mode.
    EXPECT_EQ(mode(), 0600u);

    ::chmod(settings.file().c_str(), 0444);
    const std::string before = contents();
    const Status refused = settings.writeInt(Setting::ComPort, 4);
    EXPECT_NE(refused.reason().find("read-only"), std::string::npos) << refused.reason();
    EXPECT_EQ(contents(), before);
    // A refused write changes neither contents nor mode.
    EXPECT_EQ(mode(), 0444u);

    // Quelm.ini kept elsewhere through a link stays a link.
    const auto elsewhere = docs.path() / "dotfiles.ini";
    std::filesystem::rename(settings.file(), elsewhere);
    ::chmod(elsewhere.c_str(), 0640);
    std::filesystem::create_symlink(elsewhere, settings.file());
    // The write goes through the link to the file it points to, and the link itself stays.
    ASSERT_TRUE(settings.writeInt(Setting::ComPort, 5).ok());
    EXPECT_TRUE(std::filesystem::is_symlink(settings.file()));
    EXPECT_NE(contentsOf(elsewhere).find("COM num=5"), std::string::npos);
#endif
}

TEST_F(SettingsFileOnDisk, LeftoversOfAnEarlierWriteGo) {
    const auto leftover = settings.folder() / ".quelm-0123456789ab.tmp";
    std::ofstream(leftover) << "[COMInfo]";
    // Dated two hours back, so the file is old by the time the write runs.
    std::filesystem::last_write_time(leftover, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::hours(2));

    ASSERT_TRUE(settings.writeInt(Setting::ComPort, 2).ok());
    // A successful write also removes the stale temporary file.
    EXPECT_FALSE(std::filesystem::exists(leftover));
}

TEST_F(SettingsFileOnDisk, TemporaryNamesAreNotFollowedAndLeftoversGo) {
#ifdef _WIN32
    GTEST_SKIP() << test::kWindowsHasNoSymlinks;
#else
    const auto victim = docs.path() / "victim";
    std::ofstream(victim) << "precious";
    // A link named Quelm.ini.tmp points at an unrelated file; the write must not write through it.
    std::filesystem::create_symlink(victim, settings.folder() / "Quelm.ini.tmp");
    const auto leftover = settings.folder() / ".quelm-0123456789ab.tmp";
    std::ofstream(leftover) << "[COMInfo]";
    std::filesystem::last_write_time(leftover, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::hours(2));

    ASSERT_TRUE(settings.writeInt(Setting::ComPort, 2).ok());
    // The file behind the link keeps its contents.
    EXPECT_EQ(contentsOf(victim), "precious");
    EXPECT_FALSE(std::filesystem::exists(leftover));
#endif
}

} // namespace
} // namespace quelm
