#pragma once
// The readings recorded in real time: five channel arrays, the committed count, the moment
// the recording started, the sample period and the recording's identity. Everyone reads
// it; only the recording control (recording_control.h) writes it.

#include "core/common/channels.h"
#include "core/common/recording.h"
#include "core/realtime/y_scale.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace quelm {

class RecordingControl;

// Which recording the store holds. Each start afresh (the first reading after Run, the next
// file of a series, a restored recording) gives a new one, so that whoever follows the store
// (the journal) knows a new recording from more samples of the same one.
using RecordingId = std::uint64_t;

class LiveSampleStore {
public:
    using ChannelArray = std::array<float, kMostStoredSamples>;

    // Number of committed samples; also the index of the staging slot.
    int sampleCount() const { return sampleCount_; }
    // Moment of the first reading after Run, whole seconds since the epoch.
    CalendarTime startTime() const { return startTime_; }
    // Period of the sample timer; zero before a rate was chosen.
    SamplePeriod samplePeriod() const { return samplePeriod_; }
    // When committed sample k was taken.
    CalendarTime sampleTime(int k) const { return quelm::sampleTime(startTime_, samplePeriod_, k); }
    RecordingId recordingId() const { return recordingId_; }

    // Samples 0 to sampleCount - 1 of one channel.
    std::span<const float> committed(Channel channel) const;
    // Element i of every channel; i must lie inside the arrays.
    ChannelValues sampleAt(int index) const;

    // The units the store's recording is drawn, saved and journaled with: a restored
    // recording's own, else the meter's (`meterUnits`) as they stand.
    const DisplayUnitState& recordingUnits(const DisplayUnitState& meterUnits) const {
        return restoredUnits_ ? *restoredUnits_ : meterUnits;
    }

    // The recording as it stands: the committed samples with the display units and
    // the Y axis given; the rate is the sample period in whole seconds.
    Recording snapshot(const DisplayUnitState& units, const YScale& yScale) const;

private:
    friend class RecordingControl;

    // Writes one reading into the staging slot.
    void writeStaging(const ChannelValues& values);
    // A new recording takes the store: `start`, no sample yet, a new identity.
    void startAfresh(CalendarTime start);

    std::array<ChannelArray, kChannelCount> channels_{};
    int sampleCount_ = 0;
    CalendarTime startTime_ = 0;
    SamplePeriod samplePeriod_{0};
    RecordingId recordingId_ = 0;
    // The units a recording brought back from a journal was recorded with, while the store
    // holds it; nothing while the store's recording follows the meter. The meter may show
    // other units by then, but the recording is drawn and saved as it was recorded.
    std::optional<DisplayUnitState> restoredUnits_;
};

} // namespace quelm
