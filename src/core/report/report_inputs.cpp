/*
 * Builds a ReportInputs from either the live LiveSampleStore or a saved LoggerRecord. Both paths
 * copy the samples, units, channel choice and start time, and derive the 11 grid values from the Y
 * scale. Each path clamps the sample count to its store's capacity. Each also expresses sample
 * spacing in milliseconds, so the report treats both sources alike.
 */
#include "core/report/report_inputs.h"

#include "core/common/logger_record.h"
#include "core/meter/meter_reading.h"
#include "core/realtime/live_sample_store.h"

#include <algorithm>

namespace quelm {

namespace {
constexpr std::int64_t kMillisecondsPerSecond = 1000;
} // namespace

AxisValues unzoomedAxisValues(const YScale& scale) {
    AxisValues values{};
    for (std::size_t i = 0; i < kAxisValueCount; ++i) {
        // The offset and index are summed in 64 bits before multiplying. Offset 2 with gain 10
        // gives 20, 30, … 120; offset -5 with gain 100000 spans -500000 to 500000.
        const std::int64_t divisions =
            static_cast<std::int64_t>(scale.yOffset) + static_cast<std::int64_t>(i);
        values[i] = static_cast<float>(divisions * scale.yGain);
    }
    return values;
}

ReportInputs liveReportInputs(const LiveSampleStore& store, const DisplayUnitState& units,
                              const GraphChannels& channels, const YScale& scale) {
    ReportInputs inputs;
    // A negative count copies nothing, and a count above kArrayCapacity copies only kArrayCapacity
    // samples.
    const int count = std::clamp(store.sampleCount, 0, LiveSampleStore::kArrayCapacity);
    inputs.samples.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        inputs.samples.push_back(store.sampleAt(i));
    }
    // Any nonzero unit flag means Fahrenheit.
    inputs.tempInF = units.tempInF != 0;
    inputs.velocityFactor = units.velocityFactor;
    inputs.axisValues = unzoomedAxisValues(scale);
    inputs.channels = channels;
    inputs.startTime = store.startTime;
    inputs.intervalMs = store.samplePeriodMs;
    return inputs;
}

ReportInputs recordReportInputs(const LoggerRecord& record, const GraphChannels& channels,
                                const YScale& scale) {
    ReportInputs inputs;
    // The clamp keeps the copy within kMaxSamples entries; a negative count yields an empty
    // vector.
    const int count = std::clamp(record.sampleCount, 0, LoggerRecord::kMaxSamples);
    inputs.samples.assign(record.samples.begin(), record.samples.begin() + count);
    inputs.tempInF = record.tempInF != 0;
    inputs.velocityFactor = record.velocityFactor;
    inputs.axisValues = unzoomedAxisValues(scale);
    inputs.channels = channels;
    inputs.startTime = record.startTime;
    // The record's rate is in whole seconds, so a rate of 5 becomes 5000 ms; the product is formed
    // in 64 bits.
    inputs.intervalMs = static_cast<std::int64_t>(record.sampleRate) * kMillisecondsPerSecond;
    return inputs;
}

} // namespace quelm
