// libFuzzer harness: any sequence of receive events must decode without a crash,
// undefined behaviour, a channel value that is neither a reading nor no-data,
// or a text that shows "nan" or "inf".
// The first input byte splits the rest into events, so state carries across them.

#include "core/alarms/alarm_monitor.h"
#include "core/meter/frame_layout.h"
#include "core/meter/reading_applier.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace {

void requireShowable(const std::string& text) {
    if (text.find("nan") != std::string::npos || text.find("inf") != std::string::npos) {
        std::abort();
    }
}

void requireShowable(const quelm::DisplayTexts& t) {
    for (const std::string* text :
         {&t.upperValue, &t.upperCount, &t.mainValue, &t.tempLabel, &t.mainUnit, &t.upperHold,
          &t.lowerHold, &t.upperMaxMin, &t.lowerMaxMin, &t.ir, &t.average, &t.mode, &t.range,
          &t.link, &t.upperRec, &t.lowerRec}) {
        requireShowable(*text);
    }
}

void requireShowable(const quelm::ExtremeTexts& t) {
    for (const std::string* text :
         {&t.airTMax, &t.airTMin, &t.irTMax, &t.irTMin, &t.airVMax, &t.airVMin}) {
        requireShowable(*text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t chunk = 1 + data[0];
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    quelm::AlarmMonitor alarms([] { return quelm::AlarmLimits{}; });
    quelm::ReadingApplier applier(quelm::ReadingSinks{.alarms = &alarms});
    while (!rest.empty()) {
        const std::size_t n = std::min(chunk, rest.size());
        // Give the frame a header so the fuzzer explores the decoding, not just the check.
        std::uint8_t event[512];
        std::size_t len = 0;
        for (auto b : quelm::frame::kHeader)
            event[len++] = b;
        for (std::size_t i = 0; i < n && len < sizeof event; ++i)
            event[len++] = rest[i];
        const auto reading = applier.apply(std::span(event, len), 0);
        if (reading) {
            for (float v : reading->channels) {
                if (!std::isfinite(v)) {
                    std::abort();
                }
            }
            requireShowable(reading->texts);
            requireShowable(alarms.extremeTexts());
        }
        rest = rest.subspan(n);
    }
    return 0;
}
