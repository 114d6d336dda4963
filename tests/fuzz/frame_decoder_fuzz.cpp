// libFuzzer harness: any sequence of receive events must decode without a crash,
// undefined behaviour or a channel value that is neither a reading nor no-data.
// The first input byte splits the rest into events, so state carries across them.

#include "meter/reading_applier.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t chunk = 1 + data[0];
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    quelm::ReadingApplier applier;
    while (!rest.empty()) {
        const std::size_t n = std::min(chunk, rest.size());
        // Give the frame a header so the fuzzer explores the decoding, not just the check.
        std::uint8_t event[512];
        const std::uint8_t header[] = {0xAA, 0x61, 0x64, 0x6A, 0x67};
        std::size_t len = 0;
        for (auto b : header)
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
        }
        rest = rest.subspan(n);
    }
    return 0;
}
