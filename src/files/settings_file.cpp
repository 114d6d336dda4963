/*
 * Maps each Setting to an INI section, key and default text, then reads or writes that entry in
 * the settings file under the documents folder. Each call builds a fresh ProfileFile on file()
 * after ensureFolder(), so no state is held between calls and a deleted folder is made again on
 * the next access.
 */
#include "files/settings_file.h"

#include <cstdlib>
#include <system_error>

namespace quelm {

namespace {

// Indexed by Setting.
constexpr SettingDefinition kDefinitions[] = {
    {"COMInfo", "COM num", "1"},
    {"YGAINInfo", "GAIN num", "3"},
    {"YOFFSETInfo", "OFFSET num", "0"},
    {"Alarmhi1Info", "Hi1 limit", "140.0"},
    {"Alarmhi2Info", "Hi2 limit", "940.0"},
    {"Alarmhi3Info", "Hi3 limit", "5900.0"},
    {"Alarmlow1Info", "Low1 limit", "0.0"},
    {"Alarmlow2Info", "Low2 limit", "0.0"},
    {"Alarmlow3Info", "Low3 limit", "0.0"},
};

} // namespace

const SettingDefinition& settingDefinition(Setting setting) {
    // The enumerator's position is the table row, so a new Setting needs its row at the same
    // position in kDefinitions.
    return kDefinitions[static_cast<std::size_t>(setting)];
}

SettingsFile::SettingsFile(std::filesystem::path documentsFolder)
    : documents_(std::move(documentsFolder)) {}

std::filesystem::path SettingsFile::folder() const {
    return documents_ / kFolderName;
}

std::filesystem::path SettingsFile::file() const {
    return folder() / kFileName;
}

void SettingsFile::ensureFolder() const {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder(), ec)) {
        // Only the last level is created, and a failure stays in ec; the following read or write
        // then works against a folder that is still missing.
        std::filesystem::create_directory(folder(), ec);
    }
}

int SettingsFile::readInt(Setting setting) const {
    ensureFolder();
    const auto& d = settingDefinition(setting);
    // The integer default comes from the same default text through atoi, so "3" becomes 3, and a
    // decimal default such as "140.0" would give 140.
    return ProfileFile(file()).readInt(d.section, d.key, std::atoi(d.fallback));
}

std::string SettingsFile::readText(Setting setting) const {
    ensureFolder();
    const auto& d = settingDefinition(setting);
    return ProfileFile(file()).readText(d.section, d.key, d.fallback);
}

bool SettingsFile::writeInt(Setting setting, int value) const {
    // The value is stored as decimal text, so writeInt(ComPort, 4) writes "4" under [COMInfo] COM
    // num.
    return writeText(setting, std::to_string(value));
}

bool SettingsFile::writeText(Setting setting, const std::string& value) const {
    ensureFolder();
    const auto& d = settingDefinition(setting);
    return ProfileFile(file()).writeText(d.section, d.key, value);
}

} // namespace quelm
