/*
 * Maps each Setting to its section, key and default through a table. Reads are served from one
 * cached load of the settings file, made at first use after the folder is ensured. Writes read the
 * file again, apply every value, clear old temporary files, save through replaceFileContents and
 * then refresh the cache.
 */
#include "core/settings/settings_file.h"

#include "core/storage/atomic_file.h"

#include <chrono>
#include <cstdlib>
#include <system_error>

namespace quelm {

namespace {

// A temporary file this old is a leftover of a write that never finished; younger ones may
// belong to another instance writing right now.
constexpr auto kStaleTemporaryAge = std::chrono::minutes(10);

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
    {"WindowInfo", "Place", ""},
};

} // namespace

// The rows must keep the order of Setting's enumerators, because the enum value is the index.
const SettingDefinition& settingDefinition(Setting setting) {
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
        std::filesystem::create_directory(folder(), ec);
    }
}

const ProfileLoad& SettingsFile::loaded() const {
    // The folder is created before the first load, even when the caller only reads.
    if (!loaded_) {
        ensureFolder();
        loaded_ = loadProfile(file());
    }
    return *loaded_;
}

const Status& SettingsFile::readStatus() const {
    return loaded().status;
}

int SettingsFile::readInt(Setting setting) const {
    ensureFolder();
    const auto& d = settingDefinition(setting);
    // The default text goes through atoi: "1" gives 1, and an empty default gives 0.
    return profileInt(loaded().text.find(d.section, d.key), std::atoi(d.fallback));
}

std::string SettingsFile::readText(Setting setting) const {
    ensureFolder();
    const auto& d = settingDefinition(setting);
    return profileText(loaded().text.find(d.section, d.key), d.fallback);
}

Status SettingsFile::writeInt(Setting setting, int value) const {
    return writeText(setting, std::to_string(value));
}

Status SettingsFile::writeText(Setting setting, const std::string& value) const {
    const SettingValue one[] = {{setting, value}};
    return writeTexts(one);
}

Status SettingsFile::writeTexts(std::span<const SettingValue> values) const {
    // On the object's first access, the load just made already is the file's current state, so the
    // file is not read a second time.
    const bool firstAccess = !loaded_;
    const ProfileLoad& first = loaded();
    if (!first.status.ok()) {
        return Status::failure(first.status.reason() + " The settings were not saved.");
    }
    ensureFolder();
    // Otherwise the file is read again, so that keys another writer changed since the first load
    // are kept.
    ProfileLoad now = firstAccess ? first : loadProfile(file());
    if (!now.status.ok()) {
        return Status::failure(now.status.reason() + " The settings were not saved.");
    }
    for (const auto& value : values) {
        const auto& d = settingDefinition(value.setting);
        now.text.set(d.section, d.key, value.text);
    }
    // Leftovers older than ten minutes are cleared before this save adds its own temporary file.
    removeStaleTemporaryFiles(file(), kStaleTemporaryAge);
    Status saved = saveProfile(file(), now.text);
    // The cache changes only when the save succeeded, so after a failure, reads still answer from
    // the earlier content.
    if (saved.ok()) {
        loaded_ = std::move(now);
    }
    return saved;
}

} // namespace quelm
