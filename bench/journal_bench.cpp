// Cost of journaling one committed sample: the record written and handed to the disk, as
// every commit does. The journal goes to the temporary folder (TMPDIR), so the figure is
// that disk's; point TMPDIR at another disk to measure it there.

#include "core/formats/recording_journal.h"
#include "core/realtime/live_journal.h"

#include "support/recorded_store.h"
#include "support/temp_dir.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kBaseValue = 20.0f;

quelm::ChannelValues sampleNo(int k) {
    const float f = static_cast<float>(k % 100);
    return {kBaseValue + f, kBaseValue - f, f / 8, f * 10, f / 4};
}

const quelm::JournalDescription kDescription{
    .startTime = 1796571910,
    .sampleRate = 1,
    .units = {.tempUnitText = "C", .velocityUnitText = "m/s"},
    .yAxis = {},
};

// One writer append of one sample, flushed (fdatasync).
void BM_JournalAppendSample(benchmark::State& state) {
    const quelm::test::TempDir dir;
    quelm::JournalWriter writer;
    int k = 0;
    for (auto _ : state) {
        if (!writer.isOpen() || writer.samplesWritten() == quelm::kMostRecordedSamples) {
            state.PauseTiming();
            static_cast<void>(writer.discard());
            if (!writer.createIn(dir.path(), kDescription.startTime).ok()) {
                state.SkipWithError("no journal could be made");
                break;
            }
            state.ResumeTiming();
        }
        const quelm::ChannelValues sample = sampleNo(k++);
        if (!writer.append(kDescription, std::span(&sample, 1)).ok()) {
            state.SkipWithError("the append failed");
            break;
        }
    }
    static_cast<void>(writer.discard());
}
BENCHMARK(BM_JournalAppendSample)->Unit(benchmark::kMicrosecond);

// The keeper after one commit, as the window and record call it: the new sample taken
// from the live store, described and appended.
void BM_LiveJournalFollow(benchmark::State& state) {
    const quelm::test::TempDir dir;
    quelm::LiveJournal journal(dir.path());
    quelm::test::RecordedStore recorded(1, kDescription.startTime);
    const quelm::LiveSampleStore& store = recorded.store;
    const quelm::YScale yScale;
    for (auto _ : state) {
        if (store.sampleCount() == quelm::kMostRecordedSamples) {
            state.PauseTiming();
            static_cast<void>(journal.discard());
            recorded.recorder.stop();
            state.ResumeTiming();
        }
        recorded.recorder.add(sampleNo(store.sampleCount() % quelm::kMostRecordedSamples));
        if (!journal.follow(store, kDescription.units, yScale).ok()) {
            state.SkipWithError("the journal could not follow");
            break;
        }
    }
    static_cast<void>(journal.discard());
}
BENCHMARK(BM_LiveJournalFollow)->Unit(benchmark::kMicrosecond);

} // namespace
