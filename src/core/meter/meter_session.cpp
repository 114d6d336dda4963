#include "core/meter/meter_session.h"

#include <algorithm>

namespace quelm {

MeterSession::MeterSession(LinkPort& port, int storedPortNumber, ReadingApplier& applier)
    : applier_(applier), link_(port, storedPortNumber) {
    link_.setListener(this);
    link_.setReceiveHandler([this](std::span<const std::uint8_t> bytes, CalendarTime time) {
        return decode(bytes, time);
    });
}

void MeterSession::addListener(SessionListener& listener) {
    listeners_.push_back(&listener);
}

void MeterSession::removeListener(SessionListener& listener) {
    std::erase(listeners_, &listener);
}

void MeterSession::receiveEvent(CalendarTime now) {
    outcome_.reset();
    link_.receiveEvent(now); // reads, decodes through decode(), takes the link online
    if (!outcome_) {
        return; // not a data event: the waiting input was discarded unread
    }
    const std::span<const std::uint8_t> bytes = link_.lastInput();
    for (SessionListener* listener : listeners_) {
        if (outcome_->ok()) {
            listener->frameDecoded(bytes, outcome_->value());
        } else {
            listener->readDropped(bytes, outcome_->reason());
        }
    }
}

bool MeterSession::decode(std::span<const std::uint8_t> bytes, CalendarTime time) {
    // The applier tells the recording, the meter display, the battery read-out
    // and the alarm panel, in that order, then runs the capacity check.
    outcome_.emplace(applier_.apply(bytes, time));
    return outcome_->ok();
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

} // namespace quelm
