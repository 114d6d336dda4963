#pragma once
// The readings recorded in real time: five channel arrays, the committed count,
// the moment the recording started and the sample period, with the three flags
// that pass a reading from the receive event to the sample timer and the painter.

#include "core/common/channels.h"
#include "core/common/recording.h"
#include "core/realtime/y_scale.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace quelm {

class LiveSampleStore {
public:
    // Room in each channel array; a recording itself stops at kMaxSamples, so
    // the staging slot (element sampleCount) always stays inside.
    static constexpr int kArrayCapacity = 6000;
    static constexpr int kMaxSamples = 5000;

    using ChannelArray = std::array<float, kArrayCapacity>;

    // Number of committed samples; also the index of the staging slot.
    int sampleCount = 0;
    // Moment of the first reading after Run, whole seconds since the epoch.
    std::int64_t startTime = 0;
    // Period of the sample timer; whole seconds times 1000 once chosen, 0 before.
    int samplePeriodMs = 0;

    // Set by every valid frame, cleared by each commit.
    bool newReading = false;
    // Set by each commit; cleared by Stop, a lost link, and the painter once it
    // has drawn the cursor line for it.
    bool sampleTick = false;
    // Set by every Run; the next paint restarts the sample timer and clears it.
    bool timerRearm = false;

    // The units a recording brought back from a journal was recorded with, while the store
    // holds it; nothing while the store's recording follows the meter. The meter may show
    // other units by then, but the recording is drawn and saved as it was recorded.
    std::optional<DisplayUnitState> restoredUnits;

    // Writes one reading into the staging slot.
    void writeStaging(const ChannelValues& values);

    // Samples 0 to sampleCount - 1 of one channel.
    std::span<const float> committed(Channel channel) const;
    // Element i of every channel; i must lie inside the arrays.
    ChannelValues sampleAt(int index) const;

    // The units the store's recording is drawn, saved and journaled with: a restored
    // recording's own, else the meter's (`meterUnits`) as they stand.
    const DisplayUnitState& recordingUnits(const DisplayUnitState& meterUnits) const {
        return restoredUnits ? *restoredUnits : meterUnits;
    }

    // The recording as it stands: the committed samples with the display units and
    // the Y axis given; the rate is the sample period in whole seconds.
    Recording snapshot(const DisplayUnitState& units, const YScale& yScale) const;

private:
    std::array<ChannelArray, kChannelCount> channels_{};
};

} // namespace quelm
