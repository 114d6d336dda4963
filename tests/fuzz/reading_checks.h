#pragma once
// What every harness that decodes frames demands of a reading: each channel a value or
// no-data (never NaN or infinite), and no text on the display or the alarm panel that
// shows "nan" or "inf". A broken rule aborts, which the fuzzer reports as a crash.

#include "core/meter/meter_reading.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace quelm::fuzz {

inline void requireShowable(const std::string& text) {
    if (text.find("nan") != std::string::npos || text.find("inf") != std::string::npos) {
        std::abort();
    }
}

inline void requireShowable(const DisplayTexts& t) {
    for (const std::string* text :
         {&t.upperValue, &t.upperCount, &t.mainValue, &t.tempLabel, &t.mainUnit, &t.upperHold,
          &t.lowerHold, &t.upperMaxMin, &t.lowerMaxMin, &t.ir, &t.average, &t.mode, &t.range,
          &t.link, &t.upperRec, &t.lowerRec}) {
        requireShowable(*text);
    }
}

inline void requireShowable(const ExtremeTexts& t) {
    for (const std::string* text :
         {&t.airTMax, &t.airTMin, &t.irTMax, &t.irTMin, &t.airVMax, &t.airVMin}) {
        requireShowable(*text);
    }
}

inline void requireValues(const ChannelValues& channels) {
    for (float v : channels) {
        if (!std::isfinite(v)) {
            std::abort();
        }
    }
}

// A reading as the meter panel, the battery read-out and the alarm panel show it.
inline void requireShowable(const MeterReading& reading, const ExtremeTexts& extremes) {
    requireValues(reading.channels);
    requireShowable(reading.texts);
    requireShowable(reading.batteryText);
    requireShowable(extremes);
}

} // namespace quelm::fuzz
