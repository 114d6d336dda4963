// libFuzzer harness: any bytes as the settings file read without a crash or undefined
// behaviour, each setting as the program takes it at start: a port it can choose, a Y scale
// from the dialog's tables, six finite alarm limits. At close the program writes the port
// and the limit texts back: each must then read as it was read, and the Y axis, which was
// not written, must not change.

#include "core/alarms/alarm_limits.h"
#include "core/meter/meter_link.h"
#include "core/realtime/y_scale.h"
#include "core/settings/close_settings.h"
#include "core/settings/limit_settings.h"
#include "core/settings/settings_file.h"

#include "support/temp_dir.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <span>

namespace quelm {
namespace {

// What the program takes from the settings at start.
struct StartSettings {
    int port = 0;
    YScale yScale;
    LimitTexts limitTexts;

    bool operator==(const StartSettings&) const = default;
};

StartSettings readAtStart(const SettingsFile& settings) {
    return {.port = MeterLink::acceptedPortNumber(settings.readInt(Setting::ComPort)),
            .yScale = readYScale(settings),
            .limitTexts = readAlarmLimitTexts(settings)};
}

// A value never breaks out of its line: a line break in it is written as a space.
StartSettings asWrittenAtClose(StartSettings read) {
    for (std::string& text : read.limitTexts) {
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    }
    return read;
}

void requireUsable(const StartSettings& read) {
    AlarmLimitSet limits;
    limits.load(read.limitTexts);
    const AlarmLimits numbers = limits.limits();
    for (float limit : {numbers.airTHigh, numbers.irTHigh, numbers.airVHigh, numbers.airTLow,
                        numbers.irTLow, numbers.airVLow}) {
        if (!std::isfinite(limit)) {
            std::abort();
        }
    }
    for (const std::string& text : read.limitTexts) {
        if (text.size() > kMaxProfileTextLength) {
            std::abort();
        }
    }
    if (!yScaleOfValues(read.yScale.yGain, read.yScale.yOffset) ||
        read.port < MeterLink::kFirstPort || read.port > MeterLink::kLastPort) {
        std::abort();
    }
}

void replay(std::span<const std::uint8_t> bytes) {
    static const test::TempDir documents;
    const SettingsFile settings(documents.path());
    settings.ensureFolder();
    {
        std::ofstream file(settings.file(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    const StartSettings read = readAtStart(settings);
    if (!settings.readStatus().ok()) {
        std::abort(); // a regular file the program may read
    }
    requireUsable(read);
    if (!writeSettingsAtClose(settings, read.port, read.limitTexts).ok()) {
        std::abort();
    }
    if (readAtStart(SettingsFile(documents.path())) != asWrittenAtClose(read)) {
        std::abort(); // the next start would find other settings than this one had
    }
}

} // namespace
} // namespace quelm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quelm::replay(std::span(data, size));
    return 0;
}
