#pragma once
// The live recording as Save writes it: the committed samples with the display
// units and the Y axis of the moment.

#include "core/files/saved_recording.h"
#include "core/meter/meter_reading.h"
#include "core/realtime/live_sample_store.h"
#include "core/realtime/y_scale.h"

namespace quelm {

// The committed samples of the live store; the interval is the sample period
// in whole seconds, truncated.
SavedRecording recordingFromStore(const LiveSampleStore& store, const DisplayUnitState& units,
                                  const YScale& yScale);

} // namespace quelm
