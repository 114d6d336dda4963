/*
 * Collects one point's readings until a deadline set at construction. Each call passes the current
 * steady time, and a frame lacking velocity or temperature is only counted as missed.
 */
#include "core/traverse/point_dwell.h"

namespace quelm {

PointDwell::PointDwell(std::chrono::seconds length, Clock::time_point now) : end_(now + length) {}

bool PointDwell::add(const ChannelValues& channels, CalendarTime when, Clock::time_point now) {
    if (finished(now)) {
        return false;
    }
    const float velocity = channels[AirV];
    const float temperature = channels[AirT];
    if (velocity == kNoData || temperature == kNoData) {
        ++missed_;
        return false;
    }
    TraverseReading reading;
    reading.time = when;
    reading.velocityMps = velocity;
    reading.temperatureC = temperature;
    readings_.push_back(reading);
    return true;
}

int PointDwell::secondsLeft(Clock::time_point now) const {
    if (finished(now)) {
        return 0;
    }
    // ceil turns 2.3 s left into 3, so the countdown shows 0 only once the dwell is finished.
    const auto left = std::chrono::ceil<std::chrono::seconds>(end_ - now);
    return static_cast<int>(left.count());
}

} // namespace quelm
