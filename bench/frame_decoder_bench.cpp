// Cost of one receive event through the decoder and the reading distribution.

#include "core/meter/reading_applier.h"
#include "support/frame_builder.h"

#include <benchmark/benchmark.h>

namespace {

// Bytes and applier are made once, outside the timed loop, so each iteration times only apply on
// the same bytes with the same applier.
void BM_ApplyVelocityFrame(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = quelm::test::FrameBuilder().extraBytes(1);
    quelm::ReadingApplier applier;
    for (auto _ : state) {
        benchmark::DoNotOptimize(applier.apply(bytes, 0));
    }
}
BENCHMARK(BM_ApplyVelocityFrame);

// A second kind of frame: flags cleared, area mode and the ft2 unit set, and a main value of
// 2001.5.
void BM_ApplyAreaFrame(benchmark::State& state) {
    using namespace quelm::frame;
    const std::vector<std::uint8_t> bytes = quelm::test::FrameBuilder()
                                                .clearFlags()
                                                .set({kAreaMode, kUnitFt2})
                                                .real(kMainValue, 2001.5f);
    quelm::ReadingApplier applier;
    for (auto _ : state) {
        benchmark::DoNotOptimize(applier.apply(bytes, 0));
    }
}
BENCHMARK(BM_ApplyAreaFrame);

// 4096 bytes all 0x5A, built once like the frames above, so every iteration hands apply the same
// long read.
void BM_DropGarbageRead(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes(4096, 0x5A);
    quelm::ReadingApplier applier;
    for (auto _ : state) {
        benchmark::DoNotOptimize(applier.apply(bytes, 0));
    }
}
BENCHMARK(BM_DropGarbageRead);

} // namespace
