#pragma once
// The program's nine settings in "Quelm.ini" inside the settings folder
// (the user's documents folder followed by "Quelm").

#include "files/profile_file.h"

#include <filesystem>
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
};

struct SettingDefinition {
    const char* section;
    const char* key;
    const char* fallback; // the default, as text
};

const SettingDefinition& settingDefinition(Setting setting);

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
    int readInt(Setting setting) const;
    std::string readText(Setting setting) const;
    bool writeInt(Setting setting, int value) const;
    bool writeText(Setting setting, const std::string& value) const;

private:
    std::filesystem::path documents_;
};

} // namespace quelm
