// libFuzzer harness: any sequence of receive events must decode without a crash,
// undefined behaviour, a channel value that is neither a reading nor no-data,
// or a text that shows "nan" or "inf".
// The first input byte splits the rest into events, so state carries across them.

#include "core/alarms/alarm_monitor.h"
#include "core/meter/frame_layout.h"
#include "core/meter/reading_applier.h"

#include "fuzz/reading_checks.h"

#include <cstdint>
#include <span>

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
            quelm::fuzz::requireShowable(reading.value(), alarms.extremeTexts());
        }
        rest = rest.subspan(n);
    }
    return 0;
}
