/*
 * Chooses which logger channels a graph shows and holds the record under review. The shown record
 * is copied into and out of a LoggerStore, the zoom is reset when another row is picked, and
 * close() clears the flags, the zoom and the store together.
 */
#include "logger/logger_review.h"

namespace quelm {

bool LoggerShowFlags::shows(Channel channel) const {
    switch (channel) {
    case AirT:
        return airT;
    case IrT:
        return irT;
    case AirV:
        return airV;
    case Cfm:
    case Cmm:
        // Both flow channels share one flag, so a Flow command shows Cfm and Cmm together.
        return flow;
    }
    return false;
}

LoggerShowFlags showFlagsFor(LoggerChannelCommand command) {
    switch (command) {
    case LoggerChannelCommand::AirT:
        return {true, false, false, false};
    case LoggerChannelCommand::IrT:
        return {false, true, false, false};
    case LoggerChannelCommand::AirV:
        return {false, false, true, false};
    case LoggerChannelCommand::Flow:
        return {false, false, false, true};
    case LoggerChannelCommand::Combine:
        // Combine leaves the switch and gets all four flags set, as does any value outside the
        // enumerators.
        break;
    }
    return {true, true, true, true};
}

LoggerReview::LoggerReview() : shown_(std::make_unique<LoggerRecord>()) {}

std::optional<LoggerReview::Appended> LoggerReview::appendPending() {
    if (!flags_.recordPending) {
        return std::nullopt;
    }
    // append also rewrites the shown record's start time, and restarted is true when the store
    // wrapped to slot 0.
    const bool restarted = store_.append(*shown_);
    return Appended{store_.lastIndex(), restarted};
}

bool LoggerReview::pick(int row) {
    if (!store_.pick(row, *shown_)) {
        return false;
    }
    // The zoom is reset only after a successful copy; a refused row leaves both the shown record
    // and the zoom as they were.
    zoom_.reset();
    return true;
}

void LoggerReview::applyYAxis(YAxisIndices selection) {
    // Gain and offset travel through one YScale, so the selection logic sees and changes them
    // together before both are written back.
    YScale scale{shown_->yGain, shown_->yOffset};
    applyYAxisSelection(scale, selection);
    shown_->yGain = scale.yGain;
    shown_->yOffset = scale.yOffset;
}

void LoggerReview::close() {
    flags_ = LoggerFlags{};
    zoom_.reset();
    store_.clear();
}

} // namespace quelm
