#pragma once
// The program's ten settings in "Quelm.ini" inside the settings folder
// (the user's documents folder followed by "Quelm").

#include "core/common/status.h"
#include "core/settings/profile_file.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace quelm {

enum class Setting {
    ComPort,      // [COMInfo] COM num
    YGainIndex,   // [YGAINInfo] GAIN num
    YOffsetIndex, // [YOFFSETInfo] OFFSET num
    AirTHigh,     // [Alarmhi1Info] Hi1 limit
    IrTHigh,      // [Alarmhi2Info] Hi2 limit
    AirVHigh,     // [Alarmhi3Info] Hi3 limit
    AirTLow,      // [Alarmlow1Info] Low1 limit
    IrTLow,       // [Alarmlow2Info] Low2 limit
    AirVLow,      // [Alarmlow3Info] Low3 limit
    WindowPlace,  // [WindowInfo] Place: "x y width height maximised", empty until kept
};

struct SettingDefinition {
    const char* section;
    const char* key;
    const char* fallback; // the default, as text
};

const SettingDefinition& settingDefinition(Setting setting);

struct SettingValue {
    Setting setting;
    std::string text;
};

class SettingsFile {
public:
    static constexpr const char* kFolderName = "Quelm";
    static constexpr const char* kFileName = "Quelm.ini";

    explicit SettingsFile(std::filesystem::path documentsFolder);

    std::filesystem::path folder() const;
    std::filesystem::path file() const;

    // Creates the settings folder (one level) when it is not a directory; errors are ignored.
    void ensureFolder() const;

    // Each read and write first ensures the folder exists.
    // The file is read once, at the first read or write, however large it is; later reads
    // answer from that reading, kept up to date by this object's own writes.
    int readInt(Setting setting) const;
    std::string readText(Setting setting) const;

    // Why the settings could not be read (every read then gives its default); success when
    // they were read or there is no file yet.
    const Status& readStatus() const;

    // Each write reads the file afresh and changes only its own keys; foreign sections,
    // comments and the file's line ending stay. The file is replaced in one step, keeping
    // its mode. A file that could not be read, now or at the first read, is never written
    // over: its settings would be lost for defaults.
    Status writeInt(Setting setting, int value) const;
    Status writeText(Setting setting, const std::string& value) const;
    // Several settings in one replacement of the file, in the given order.
    Status writeTexts(std::span<const SettingValue> values) const;

private:
    const ProfileLoad& loaded() const;

    std::filesystem::path documents_;
    mutable std::optional<ProfileLoad> loaded_;
};

} // namespace quelm
