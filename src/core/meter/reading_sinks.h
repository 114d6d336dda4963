#pragma once
// The narrow interfaces through which a decoded reading reaches its consumers.
// The windows and the recording control implement them; tests use doubles.

#include "core/common/local_time.h"
#include "core/meter/meter_reading.h"

#include <cstdint>
#include <string>

namespace quelm {

// The live sample store with its recording control.
class RecordingSink {
public:
    virtual ~RecordingSink() = default;
    // A valid frame arrived: run the fresh-store handshake, enable Run when idle,
    // then write the values into the staging slot and mark a new reading.
    virtual void acceptReading(const ChannelValues& values, CalendarTime eventTime) = 0;
    // End of every receive event, frame or not: stop at full capacity.
    virtual void endReceiveEvent() = 0;
    // The link watchdog found no frame for a whole period.
    virtual void stopForLinkLoss() = 0;
};

// The meter panel's replica of the display.
class MeterDisplaySink {
public:
    virtual ~MeterDisplaySink() = default;
    virtual void showReading(const MeterReading& reading) = 0;
};

// The alarms: the extremes and the alarm flags follow each reading.
class AlarmSink {
public:
    virtual ~AlarmSink() = default;
    // A frame's channels, the display units after it, and the running extremes.
    virtual void readingArrived(const ChannelValues& channels, const DisplayUnitState& units,
                                const RunningExtremes& extremes) = 0;
    // The link watchdog found no frame for a whole period.
    virtual void clearAlarms() = 0;
};

// The graph bar's battery read-out.
class BatterySink {
public:
    virtual ~BatterySink() = default;
    virtual void showBattery(const std::string& text) = 0;
};

} // namespace quelm
