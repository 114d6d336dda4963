/*
 * Holds copies of loaded recordings in list order and formats each one as a list row. append
 * copies the shown record in, and pick copies a slot back out into it. slot and rowTexts read by
 * index, with bounds checked through vector::at.
 */
#include "core/logger/logger_store.h"

#include "core/common/local_time.h"
#include "core/common/value_format.h"

namespace quelm {

namespace {
constexpr const char* kRateUnit = "sec";
} // namespace

const Recording& LoggerStore::slot(int index) const {
    return slots_.at(static_cast<std::size_t>(index));
}

bool LoggerStore::append(const Recording& shown) {
    // With 100 slots held, lastIndex is 99, so the 101st append empties the store and lands in
    // slot 0.
    const bool restarted = lastIndex() >= kCapacity - 1;
    if (restarted) {
        slots_.clear();
    }
    slots_.push_back(shown);
    return restarted;
}

void LoggerStore::clear() {
    // Assigning an empty vector lets the recordings go; selectedIndex_ keeps its value.
    slots_ = {};
}

bool LoggerStore::pick(int row, Recording& shown) {
    if (row < 0 || row > lastIndex()) {
        return false;
    }
    selectedIndex_ = row;
    shown = slot(row);
    return true;
}

LoggerRowTexts LoggerStore::rowTexts(int index) const {
    const Recording& record = slot(index);
    // Row numbers are 1-based, and the rate reads like "5sec", with no space.
    return {fmt::printfInt("%d", index + 1),
            formatLocalTime(record.start.seconds, kDateClockFormat),
            fmt::printfInt("%d", record.sampleRate) + kRateUnit,
            fmt::printfInt("%d", record.sampleCount())};
}

} // namespace quelm
