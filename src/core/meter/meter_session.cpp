/*
 * Wires the link to the reading applier and passes events on. The session is the link's own
 * listener: it forwards alarm and recording calls to the applier and link events to every
 * registered SessionListener.
 */
#include "core/meter/meter_session.h"

#include <algorithm>
#include <optional>

namespace quelm {

MeterSession::MeterSession(LinkPort& port, int storedPortNumber, ReadingApplier& applier)
    : applier_(applier), link_(port, storedPortNumber) {
    link_.setListener(this);
}

// Listeners are stored as pointers; adding the same one twice makes it called twice, and
// removeListener erases every copy.
void MeterSession::addListener(SessionListener& listener) {
    listeners_.push_back(&listener);
}

void MeterSession::removeListener(SessionListener& listener) {
    std::erase(listeners_, &listener);
}

// The link is told of a frame before any listener runs, so frameDecoded sees the link already
// online. Every listener is told of each data read, whether it was decoded or dropped.
void MeterSession::receiveEvent(CalendarTime now) {
    const std::optional<std::vector<std::uint8_t>> bytes = link_.receiveEvent();
    if (!bytes) {
        return; // not a data event: the waiting input was discarded unread
    }
    const Result<MeterReading> reading = applier_.apply(*bytes, now);
    if (reading) {
        link_.frameArrived();
    }
    for (SessionListener* listener : listeners_) {
        if (reading) {
            listener->frameDecoded(*bytes, reading.value());
        } else {
            listener->readDropped(*bytes, reading.reason());
        }
    }
}

void MeterSession::clearAlarms() {
    applier_.clearAlarms();
}

void MeterSession::stopRecording() {
    applier_.stopRecording();
}

void MeterSession::linkLost() {
    for (SessionListener* listener : listeners_) {
        listener->linkLost();
    }
}

void MeterSession::portChanged() {
    for (SessionListener* listener : listeners_) {
        listener->portChanged();
    }
}

void MeterSession::portOpenFailed(const Status& failure) {
    for (SessionListener* listener : listeners_) {
        listener->portOpenFailed(failure);
    }
}

} // namespace quelm
