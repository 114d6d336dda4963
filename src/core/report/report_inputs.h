#pragma once
// Everything the Test Report page is drawn from. The live view and the "Graph"
// window fill it from their own objects; the page itself never knows which.

#include "core/common/channels.h"
#include "core/realtime/graph_channels.h"
#include "core/realtime/y_scale.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quelm {

class LiveSampleStore;
struct DisplayUnitState;
struct LoggerRecord;

// Values at the 11 horizontal grid positions, lowest first.
inline constexpr std::size_t kAxisValueCount = 11;
using AxisValues = std::array<float, kAxisValueCount>;

struct ReportInputs {
    // Per sample AirT, IRT, AirV, CFM, CMM as stored: Celsius, m/s, CFM, CMM.
    std::vector<ChannelValues> samples;
    bool tempInF = false;
    float velocityFactor = 1.0f;
    AxisValues axisValues{};
    GraphChannels channels;
    // Time of sample 0, whole seconds since 1970.
    std::int64_t startTime = 0;
    // Time between two samples. Milliseconds, so the live period and the
    // record's whole seconds share one form.
    std::int64_t intervalMs = 0;
};

// The unzoomed grid values of a Y axis: (yOffset + i) × yGain for i = 0 … 10,
// formed in 64 bits so no gain and offset a file can hold overflow.
AxisValues unzoomedAxisValues(const YScale& scale);

// The live recording as the live graph shows it unzoomed.
ReportInputs liveReportInputs(const LiveSampleStore& store, const DisplayUnitState& units,
                              const GraphChannels& channels, const YScale& scale);

// A saved recording as the "Graph" window shows it unzoomed, with that
// window's channel choice and Y axis.
ReportInputs recordReportInputs(const LoggerRecord& record, const GraphChannels& channels,
                                const YScale& scale);

} // namespace quelm
